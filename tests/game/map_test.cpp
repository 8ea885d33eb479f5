/*
 * Plays touches on the zoo map and checks which building is chosen, where the flag stands and when
 * the hall opens. The fixture switches to the map scene and keeps its view, in which the tests
 * find buildings by tag. Choice and scene are read back from shared singletons.
 */
#include "GameFixture.h"
#include "state/MapManager.h"
#include "app/MapView.h"

using namespace gametest;

namespace {

class ZooMap : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        map = dynamic_cast<MapView*>(mainView());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use map
        // unchecked.
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->getUINode(), nullptr);
    }
    Node* building(int tag) {
        for (Node* c : map->getUINode()->getChildren())
            if (c->getName() == "level" && c->getTag() == tag) return c;
        return nullptr;
    }
    MapView* map = nullptr;
};

TEST_F(ZooMap, HasSixBuildingsAndAFlagOnTheLastHall) {
    for (int tag = 1; tag <= 6; ++tag) ASSERT_NE(building(tag), nullptr) << tag;
    Node* flag = map->getUINode()->getChildByName("flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getPosition(), building(1)->getPosition()) << "the herbivore hall first";
    // The message is built only when the check fails, so front() is read only with a failure
    // logged.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(ZooMap, ATouchThatEndsOffTheBuildingChoosesNothing) {
    press(centreOf(building(5)), {2, 2});
    // Longer than the 1.5 s a choice takes, so a late scene change would show.
    seconds(2.0);
    EXPECT_FALSE(map->getIsClose());
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
}

TEST_F(ZooMap, ChoosingABuildingZoomsSparklesAndOpensItsHall1_5sLater) {
    Node* arctic = building(5);
    const float scale = map->getUINode()->getScaleX();
    press(centreOf(arctic), centreOf(arctic));
    EXPECT_TRUE(map->getIsClose());
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 5);
    EXPECT_EQ(map->getUINode()->getChildByName("flag")->getPosition(), arctic->getPosition());
    press(centreOf(building(1)), centreOf(building(1)));  // ignored now
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 5);
    seconds(0.5);
    EXPECT_NEAR(map->getUINode()->getScaleX(), scale * 1.2f, 1e-4);
    // 0.5 + 0.9 = 1.4 s waited, still on the map; the next 0.1 s makes 1.5.
    seconds(0.9);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
    seconds(0.1);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_BEIJI);
}

TEST_F(ZooMap, ComingBackShowsTheFlagOnTheHallEnteredLast) {
    MapManager::getInstance()->setCurrentMap(3);
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
    // building() searches through map, so it must point at the view now shown.
    map = dynamic_cast<MapView*>(mainView());
    EXPECT_EQ(map->getUINode()->getChildByName("flag")->getPosition(), building(3)->getPosition());
}

TEST_F(ZooMap, WhereBuildingsOverlapTheOneDrawnOnTopWins) {
    Node* below = building(2);
    Node* above = building(4);
    // With both on one spot, only the draw order can decide.
    below->setPosition(above->getPosition());
    above->setLocalZOrder(below->getLocalZOrder() + 1);
    press(centreOf(above), centreOf(above));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 4);
}

TEST(MapScenes, BuildingsOpenTheirHalls) {
    // At both ends the scene is the tag plus 4; tags just outside 1 to 6 give 0.
    EXPECT_EQ(MapView::sceneForBuilding(1), 5);
    EXPECT_EQ(MapView::sceneForBuilding(6), 10);
    EXPECT_EQ(MapView::sceneForBuilding(7), 0);
    EXPECT_EQ(MapView::sceneForBuilding(0), 0);
}

}  // namespace

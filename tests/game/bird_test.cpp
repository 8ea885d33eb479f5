#include "BirdFixture.h"
#include "app/ButtonLayer.h"
#include "state/DataManager.h"

using namespace gametest;

namespace {

TEST_F(BirdHall, HallIsBuiltAsLaidOut) {
    shot("bird-hall");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE);
    for (const char* n : {"maotouying/shenti", "kongque/shenti", "ying/shenti", "fangzi_huai", "kongque/par"})
        EXPECT_NE(ui(n), nullptr) << n;
    for (Node* part : ui("fangzi")->getChildren()) EXPECT_FALSE(part->isVisible()) << part->getName();
    EXPECT_EQ(ui("fangzi")->getChildren().size(), 6u);
    for (const char* n : {"kongque/yumao1", "kongque/yumao2", "kongque/yumao3", "kongque/kongque_mu"})
        EXPECT_FALSE(ui(n)->isVisible()) << n;
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(BirdHall, TheEagleOpensItsGameOverTheHall) {
    tapBird("ying");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_EAGLE);
    EXPECT_EQ(ui("ying")->getOpacity(), NODE_CHOSEN);
    seconds(1.1);
    auto* game = childView<FeiQinYingView>(hall);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(hall->getChildren().back(), game) << "on top of the hall";
}

}  // namespace

/*
 * Plays the home screen and the hello that follows it inside the running game: the fixture waits
 * until the home view is up, then each test sends touches and reads back what the game did.
 * Results come from three records, the effects played, the calls made to the host and the current
 * scene. The first two pile up, so a test clears them before the step it wants to judge.
 */
#include "GameFixture.h"
#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "platform/MoreGamesView.h"

using namespace gametest;

namespace {

class Home : public GameFixture {
protected:
    // The cast is asserted here because the tests use home without checking it again; if another
    // view is up after 6 s they are not run.
    void SetUp() override {
        GameFixture::SetUp();
        seconds(6.0);  // the logo hands over, the cover tiles away, the opening plays
        home = dynamic_cast<HomeView*>(mainView());
        ASSERT_NE(home, nullptr);
        HostMethods::getInstance().clearLog();
    }
    Node* part(const char* name) { return home->getUINode()->getChildByName(name); }
    template <class V>
    V* child() {
        // Looks at direct children only and gives the first of the wanted type, or null.
        for (Node* c : home->getChildren())
            if (auto* v = dynamic_cast<V*>(c)) return v;
        return nullptr;
    }
    HomeView* home = nullptr;
};

TEST_F(Home, BuildsItsScreenWithTheLinkButtons) {
    for (const char* name : {"ren", "title", "start"}) EXPECT_NE(part(name), nullptr) << name;
    EXPECT_NE(part("ren")->getChildByName("shou"), nullptr);
    EXPECT_NE(child<MoreGamesView>(), nullptr);
    EXPECT_NE(child<RateUsView>(), nullptr);
    EXPECT_NE(child<YinSiZhengCeHengPingView>(), nullptr);
    EXPECT_NE(home->getUIBgNode(), nullptr);
    seconds(6.0);
    // The streamed message is evaluated only when the check fails, so front() is not asked of an
    // empty list.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
    auto calls = effectsPlayed();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& s) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        return s.rfind("ert_ditu/jiao", 0) == 0;
    })) << "animal calls every 3 s";
}

TEST_F(Home, StartCountsWhereverTheFingerIsLiftedAndOnlyOnce) {
    const Vec2 start = centreOf(part("start"));
    audio->clearLog();
    press(start, {20, 20});  // released far away, one frame after the release
    EXPECT_TRUE(home->getIsClose());
    auto played = effectsPlayed();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], "doudou.mp3");
    EXPECT_EQ(played[1], "click_btn.mp3");
    seconds(0.4);
    press(start, start);  // a second tap while waiting: 1.13 s after the first
    // 0.4 + 0.667 s is about 1.07 s, short of the 1.25 s wait; the 0.2 s below takes it past.
    // Counted from the second tap only 0.87 s have gone by then, so the change also shows that
    // this tap did not restart the wait.
    seconds(40 / 60.0);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_HOME);
    seconds(0.2);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_DUIBAI) << "1.25 s after the tap";
    played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "doudou.mp3"), 1);
}

TEST_F(Home, TouchesOffTheStartButtonAreNotClaimed) {
    press({5, 380}, {5, 380});
    EXPECT_FALSE(home->getIsClose());
}

TEST_F(Home, MoreGamesCallsTheHostEvenWhenTheTapEndsOutsidePrivacyDoesNot) {
    auto* more = child<MoreGamesView>();
    auto* privacy = child<YinSiZhengCeHengPingView>();
    Node* moreButton = more->getUINode()->getChildByName("moregames");
    Node* holder = privacy->getUINode()->getChildByName("yinsizhengce");
    ASSERT_NE(moreButton, nullptr);
    ASSERT_NE(holder, nullptr);
    press(centreOf(moreButton), {500, 400});
    // The whole list is compared, so an extra or repeated call fails too; hence the clearing
    // between steps.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"onMore ()V"}));
    Node* shown = holder->getChildByTag(2);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isVisible());
    HostMethods::getInstance().clearLog();
    press(centreOf(shown), {500, 400});
    EXPECT_TRUE(hostCalls().empty());
    press(centreOf(shown), centreOf(shown));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"onYinSiZhengCe ()V"}));
    // The hidden language variants never react.
    for (Node* c : holder->getChildren()) {
        if (c->getTag() == 2) continue;
        EXPECT_FALSE(c->isVisible());
    }
    auto* rate = child<RateUsView>();
    HostMethods::getInstance().clearLog();
    press(centreOf(rate->getUINode()->getChildByName("common")), {500, 400});
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"onCommon ()V"}));
}

TEST_F(Home, HelloBubbleLeadsToTheMapOnlyWhenTappedFullyGrown) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_DUIBAI, false);
    auto* hello = dynamic_cast<DuiBaiView*>(mainView());
    ASSERT_NE(hello, nullptr);
    Node* bubble = hello->getUINode()->getChildByTag(1);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible()) << "the hello shows its bubble at once";
    seconds(0.2);
    tap(centreOf(bubble));
    // Half a second is enough for a tap that counts, as the last one shows, so staying here means
    // the early tap was dropped rather than delayed.
    seconds(0.5);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_DUIBAI);
    tap({3, 3});
    seconds(1.0);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_DUIBAI);
    tap(centreOf(bubble));
    seconds(0.5);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
}

}  // namespace

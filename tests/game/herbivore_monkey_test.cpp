#include <chrono>

#include "MonkeyFixture.h"

using namespace gametest;

namespace {

constexpr double kFrames2 = 2.0 / 60;
constexpr float kRow = 164;

// The branches as the code grows them, checked over a long ladder: left and
// right by turns 164 apart, the picture of their side and kind, a peach on
// every whole one but the first, and never two broken ones in a row, so one
// of the two next branches always holds.
TEST_F(MonkeyGame, TheLadderAlternatesSidesAndNeverOffersTwoBrokenBranchesInARow) {
    ASSERT_EQ(ladder()->getChildren().size(), 4u);
    for (int i = 0; i < 100; ++i) game->addShuZhi();
    const auto& all = ladder()->getChildren();
    ASSERT_EQ(all.size(), 204u);
    Node* first = all.front();
    EXPECT_EQ(first->getName(), CaoShiHouZiView::kCurrent);
    EXPECT_EQ(first->getTag(), CaoShiHouZiView::WHOLE);
    EXPECT_TRUE(first->getChildren().empty()) << "the first branch has no peach";
    EXPECT_EQ(first->getPosition(), Vec2(120, 87));
    // Seated through the screen, so to within rounding.
    EXPECT_NEAR((monkey()->getPosition() - Vec2(120, 107)).length(), 0, 0.01f) << "seated on the first branch";
    int broken = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Node* b = all[i];
        const bool left = i % 2 == 0;
        SCOPED_TRACE("branch " + std::to_string(i));
        EXPECT_EQ(b->getOpacity(), left ? CaoShiHouZiView::kLeftSide : CaoShiHouZiView::kRightSide);
        EXPECT_FLOAT_EQ(b->getPositionX(), left ? 120 : 900);
        EXPECT_FLOAT_EQ(b->getPositionY(), 87 + kRow * static_cast<float>(i));
        EXPECT_EQ(looksBroken(b), b->getTag() == CaoShiHouZiView::BROKEN) << "the picture shows the kind";
        const std::string& pic = dynamic_cast<Sprite*>(b)->getTexture()->getPath();
        EXPECT_TRUE(pic.ends_with("ert_shuzhi" + std::to_string(b->getTag() + (left ? 0 : 2)) + ".png")) << pic;
        if (i > 0) {
            EXPECT_EQ(b->getChildren().size(), b->getTag() == CaoShiHouZiView::WHOLE ? 1u : 0u);
            EXPECT_FALSE(looksBroken(b) && looksBroken(all[i - 1]));
            EXPECT_NE(b->getName(), CaoShiHouZiView::kCurrent);
        }
        broken += looksBroken(b);
    }
    EXPECT_GT(broken, 30) << "broken branches come up often";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// Which branch a tap leads to: the side of the tap decides, and the next
// branch on the monkey's own side is two rows up.
struct JumpCase {
    const char* name;
    bool startOnRight;
    bool tapLeft;
    float rise;
};

class MonkeyJump : public MonkeyGame, public ::testing::WithParamInterface<JumpCase> {
protected:
    // Safe jumps until the monkey sits on a right branch.
    void toTheRight() {
        for (int i = 0; i < 6 && onTheLeft(seat(), half()); ++i) {
            Node* across = nextOn(false);
            jumpTo(looksBroken(across) ? nextOn(true) : across);
            ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_PLAY);
        }
        ASSERT_FALSE(onTheLeft(seat(), half()));
    }
};

TEST_P(MonkeyJump, LandsOnTheNextBranchOfTheTappedSide) {
    go();
    if (GetParam().startOnRight) {
        ASSERT_NO_FATAL_FAILURE(toTheRight());
    }
    Node* from = seat();
    const float height = feet().y;
    Node* target = nextOn(GetParam().tapLeft);
    ASSERT_NE(target, nullptr);
    tapBranch(target);
    EXPECT_TRUE(game->isJumping());
    seconds(CaoShiHouZiView::kJumpSeconds + kFrames2);
    Node* landed = seat();
    EXPECT_EQ(landed, target);
    EXPECT_EQ(landed->getName(), CaoShiHouZiView::kCurrent);
    EXPECT_EQ(from->getName(), "");
    EXPECT_FLOAT_EQ(landed->getPositionY() - from->getPositionY(), GetParam().rise);
    EXPECT_EQ(onTheLeft(landed, half()), GetParam().tapLeft);
    if (looksBroken(landed)) return;  // it gives way after the scroll
    seconds(CaoShiHouZiView::kScrollSeconds);
    EXPECT_NEAR(feet().y, height, 0.5f) << "the ladder scrolled the monkey back to its height";
    EXPECT_FALSE(game->isJumping());
}

INSTANTIATE_TEST_SUITE_P(Taps, MonkeyJump,
                         ::testing::Values(JumpCase{"LeftBranchLeftTapSkipsTheRightOne", false, true, 2 * kRow},
                                           JumpCase{"LeftBranchRightTapGoesAcross", false, false, kRow},
                                           JumpCase{"RightBranchRightTapSkipsTheLeftOne", true, false, 2 * kRow},
                                           JumpCase{"RightBranchLeftTapGoesAcross", true, true, kRow}),
                         [](const ::testing::TestParamInfo<JumpCase>& p) { return p.param.name; });

// A tap exactly on the middle of the window counts as the left half, one
// point further as the right, on any window.
struct MiddleCase {
    Size window;
    float offset;
    bool left;
};

class MonkeyMiddle : public MonkeyGame, public ::testing::WithParamInterface<MiddleCase> {
protected:
    Size winSize() const override { return GetParam().window; }
};

TEST_P(MonkeyMiddle, TheMiddleOfTheWindowIsLeft) {
    go();
    Node* from = seat();
    ASSERT_TRUE(onTheLeft(from, half()));
    // The row above reaches across the middle: the branch pictures meet there.
    const Vec2 at(half() + GetParam().offset, worldOf(nextOn(false)).y);
    shot("monkey-window-" + std::to_string(static_cast<int>(GetParam().window.width)) + "x" +
         std::to_string(static_cast<int>(GetParam().window.height)));
    tap(at);
    seconds(CaoShiHouZiView::kJumpSeconds + kFrames2);
    Node* landed = seat();
    ASSERT_NE(landed, from) << "the tap at " << at.x << " hit no branch";
    EXPECT_EQ(onTheLeft(landed, half()), GetParam().left);
    EXPECT_FLOAT_EQ(landed->getPositionY() - from->getPositionY(), GetParam().left ? 2 * kRow : kRow);
}

INSTANTIATE_TEST_SUITE_P(Windows, MonkeyMiddle,
                         ::testing::Values(MiddleCase{{1024, 768}, 0, true}, MiddleCase{{1024, 768}, 1, false},
                                           MiddleCase{{1280, 720}, 0, true}, MiddleCase{{1280, 720}, 1, false},
                                           MiddleCase{{1024, 1024}, 0, true}),
                         [](const ::testing::TestParamInfo<MiddleCase>& p) {
                             return "W" + std::to_string(static_cast<int>(p.param.window.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.window.height)) +
                                    (p.param.offset == 0 ? "_AtTheMiddle" : "_OnePointRight");
                         });

TEST_F(MonkeyGame, TapsBeforeTheGoOutsideTheBranchesOrDuringAJumpAreIgnored) {
    const Vec2 start = feet();
    tapBranch(nextOn(true));
    seconds(1.0);
    EXPECT_EQ(feet(), start) << "the countdown is up: no jump";
    go();
    tap({300, 740});  // the sky over the ladder
    seconds(1.0);
    EXPECT_EQ(feet(), start);
    EXPECT_EQ(effectCount("ert_1/tiaoyue.mp3"), 0);
    Node* target = safeNext();
    Node* other = nextOn(!onTheLeft(target, half()));
    tapBranch(target);
    seconds(0.2);
    tapBranch(other);
    seconds(CaoShiHouZiView::kJumpSeconds + CaoShiHouZiView::kScrollSeconds);
    EXPECT_EQ(seat(), target);
    EXPECT_EQ(effectCount("ert_1/tiaoyue.mp3"), 1);
    EXPECT_EQ(score(), "1");
    EXPECT_EQ(game->getPeaches(), 1);
}

TEST_F(MonkeyGame, TheTenthPeachWinsOnLandingAndNoJumpFollows) {
    go();
    ASSERT_NO_FATAL_FAILURE(playTo(9));
    const std::size_t branches = ladder()->getChildren().size();
    Node* last = safeNext();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(hasPeach(last));
    const float height = feet().y;
    tapBranch(last);
    seconds(CaoShiHouZiView::kJumpSeconds - 0.1);
    EXPECT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_PLAY) << "still in the air";
    seconds(0.1 + kFrames2);
    EXPECT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_WON) << "won at the landing";
    EXPECT_EQ(score(), "10");
    EXPECT_FALSE(hasPeach(last));
    EXPECT_NE(childOf<SuccessDuiHuaView>(game), nullptr);
    EXPECT_NE(childOf<StepEndView>(game), nullptr);
    EXPECT_EQ(effectCount("ert_1/shengli.mp3"), 1);
    // A tap on the next branch while the panel grows: the panel takes it.
    tapBranch(nextOn(true));
    seconds(CaoShiHouZiView::kScrollSeconds);
    EXPECT_EQ(ladder()->getChildren().size(), branches + 2) << "the after-landing still grows the ladder";
    EXPECT_FALSE(game->isJumping());
    seconds(1.0);
    EXPECT_EQ(effectCount("ert_1/tiaoyue.mp3"), 10);
    EXPECT_EQ(seat(), last);
    EXPECT_NEAR(feet().y, height, 0.5f) << "sitting where it landed, back at its height";
    EXPECT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_WON);
    tap({512, 384});
    seconds(0.6);
    EXPECT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_DONE);
    seconds(1.0);
    EXPECT_EQ(childOf<CaoShiHouZiView>(hall), nullptr);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_HOUZI_DONE);
    EXPECT_TRUE(ui("houzi/tou/kaixin")->isVisible());
    EXPECT_FALSE(ui("houzi/tou/tongku")->isVisible());
    seconds(0.6);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
}

TEST_F(MonkeyGame, ABrokenBranchAfterNinePeachesIsAFallAndTheRetryStartsFromNothing) {
    go();
    ASSERT_NO_FATAL_FAILURE(playTo(9));
    Node* broken = brokenNext();
    if (!broken) {
        // This draw offered two whole branches: make the one across the
        // broken branch it could as well have been.
        auto* b = dynamic_cast<Sprite*>(nextOn(!onTheLeft(seat(), half())));
        ASSERT_NE(b, nullptr);
        b->setTexture(std::string("ert_1/ert_hozi/ert_youxi/ert_shuzhi") + (onTheLeft(b, half()) ? "2" : "4") + ".png");
        b->setTag(CaoShiHouZiView::BROKEN);
        b->removeAllChildren();
        broken = b;
    }
    ASSERT_TRUE(looksBroken(broken));
    tapBranch(broken);
    seconds(CaoShiHouZiView::kJumpSeconds + kFrames2);
    EXPECT_EQ(seat(), broken);
    EXPECT_EQ(score(), "9") << "no peach on a broken branch";
    EXPECT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_PLAY);
    seconds(CaoShiHouZiView::kScrollSeconds);
    EXPECT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_FALLEN);
    EXPECT_EQ(effectCount("ert_1/zhuiluo.mp3"), 1);
    EXPECT_NE(childOf<FailDuiHuaView>(game), nullptr);
    EXPECT_EQ(childOf<SuccessDuiHuaView>(game), nullptr);
    seconds(0.6);
    EXPECT_LT(feet().y, 0) << "the monkey dropped out of the picture";
    EXPECT_LT(worldOf(broken).y, 0) << "with its branch";
    tapBranch(nextOn(true));  // a tap while the monkey falls does nothing but close the panel
    seconds(0.6);
    ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_READY);
    EXPECT_EQ(effectCount("ert_1/tiaoyue.mp3"), 10);
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(ladder()->getChildren().size(), 4u) << "a fresh ladder";
    EXPECT_FLOAT_EQ(ladder()->getPositionY(), 0);
    EXPECT_NEAR((monkey()->getPosition() - Vec2(120, 107)).length(), 0, 0.01f);
    EXPECT_TRUE(monkey()->isVisible());
    EXPECT_EQ(game->node("yun")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(game->node("yun")->getPositionY(), 107);
    go();
    EXPECT_EQ(game->getPeaches(), 0);
    jumpTo(safeNext());
    EXPECT_EQ(score(), "1") << "counting from nothing again";
}

// From launch through the zoo by touches alone: the monkey chosen in the
// herbivore hall, the keeper listened to, the countdown tapped, the branches
// read off the screen, one broken branch taken on purpose, and after the
// retry ten peaches; then the hall again.
class MonkeyPlay : public MonkeyGame {
protected:
    void SetUp() override { GameFixture::SetUp(); }
};

TEST_F(MonkeyPlay, FromTheMapToTenPeachesWithOneFallAndBackInTheHall) {
    const auto realStart = std::chrono::steady_clock::now();
    hall = walkIntoHall<CaoShiGuanView>(1);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    tapAnimal("houzi");
    seconds(0.6);
    shot("monkey-01-cover");
    seconds(0.5);
    game = childOf<CaoShiHouZiView>(hall);
    ASSERT_NE(game, nullptr);
    seconds(1.0);
    shot("monkey-02-game-under-cover");
    // The ladder covers the hall whole: the hall's pictures left the driver.
    Texture2D* hallBack = TextureCache::getInstance().getTextureForKey("ert_1/bg.png");
    ASSERT_NE(hallBack, nullptr);
    EXPECT_EQ(hallBack->getBackendHandle(), nullptr);
    ASSERT_NO_FATAL_FAILURE(listenToKeeper("monkey-03-keeper"));
    shot("monkey-03-countdown");
    go();
    shot("monkey-04-ready");
    // The first round: jump on the first broken branch the ladder offers.
    Node* broken = nullptr;
    for (int i = 0; i < 9 && !(broken = brokenNext()); ++i) {
        ASSERT_NE(safeNext(), nullptr);
        jumpTo(safeNext());
        if (i == 0) shot("monkey-05-first-peach");
    }
    ASSERT_NE(broken, nullptr) << "no broken branch in nine rows";
    shot("monkey-06-broken-ahead");
    tapBranch(broken);
    seconds(0.25);
    shot("monkey-07-jumping");
    seconds(0.8);
    ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_FALLEN);
    seconds(0.25);
    shot("monkey-08-falling");
    seconds(1.0);
    shot("monkey-09-fail");
    tap({512, 384});
    seconds(0.6);
    ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_READY);
    EXPECT_EQ(score(), "0");
    go();
    // The second round: only whole branches, ten peaches.
    for (int i = 0; i < 12 && game->getStep() == CAOSHI_STEP_HOUZI_PLAY; ++i) {
        Node* next = safeNext();
        ASSERT_NE(next, nullptr);
        tapBranch(next);
        if (i == 4) {
            seconds(CaoShiHouZiView::kJumpSeconds + 0.25);
            shot("monkey-10-scrolling");
            seconds(CaoShiHouZiView::kScrollSeconds);
        } else {
            seconds(CaoShiHouZiView::kJumpSeconds + CaoShiHouZiView::kScrollSeconds + 0.1);
        }
    }
    ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_WON);
    EXPECT_EQ(score(), "10");
    seconds(1.0);
    shot("monkey-11-success");
    tap({512, 384});
    const std::vector<RefPtr<Node>> hidden = game->getHiddenHall();
    ASSERT_FALSE(hidden.empty());
    seconds(0.9);
    shot("monkey-12-cover-back");
    // Behind the black, in the last frame before the hall shows again, its
    // pictures are back in the driver.
    bool back = false;
    int f = 0;
    for (; f < 42 && !hidden.front()->isVisible(); ++f) {
        back = true;
        for (const RefPtr<Texture2D>& t : PictureWarmer::picturesOf(hidden))
            back = back && t->getBackendHandle() && t->getUploadedVersion() == t->getVersion();
        frames(1);
    }
    EXPECT_TRUE(hidden.front()->isVisible());
    EXPECT_TRUE(back) << "the hall's pictures were not all back before it showed";
    frames(42 - f);  // 0.7 s in all
    EXPECT_EQ(childOf<CaoShiHouZiView>(hall), nullptr);
    seconds(0.5);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    EXPECT_TRUE(ui("houzi/tou/kaixin")->isVisible());
    EXPECT_EQ(ui("houzi")->getOpacity(), NODE_CHOSEN) << "cared for: not chosen again this visit";
    EXPECT_TRUE(ui("lu")->isVisible() && ui("yang")->isVisible());
    seconds(1.0);
    shot("monkey-13-hall");
    ASSERT_NE(frameImage(), nullptr);
    EXPECT_NE(hallBack->getBackendHandle(), nullptr) << "drawn again, from its file";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
    reportPlayTime(realStart);
}

}  // namespace

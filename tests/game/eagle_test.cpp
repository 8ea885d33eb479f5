/*
 * Plays the eagle game by finger and checks its rules from the scene, the step and the log of
 * sounds. A try runs from the start through the keeper's greeting and the countdown to play; a
 * loss leads back to the countdown, a win on to leaving for the hall. Most tests call play() to
 * reach the steering part, then advance by frames, 60 to the second, so that a check falls between
 * two events. Clearing the audio log first makes a later count cover only the stretch under test.
 */
#include "EagleFixture.h"
#include "OtherWindows.h"

using namespace gametest;

namespace {

constexpr const char* kBird1 = "ert_2/ert_ying/ert_xiaoniao1.png";
constexpr const char* kBird2 = "ert_2/ert_ying/ert_xiaoniao2.png";

// Counts exact matches of the whole path, so a similar sound in another folder is not included.
int countOf(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

TEST_F(EagleGame, AFingerHeldBeforeTheCountdownEndsDoesNotSteer) {
    const Vec2 start = eagle()->getPosition();
    EXPECT_EQ(start, Vec2(FeiQinYingView::kStartX, FeiQinYingView::kStartY));
    seconds(0.3);
    ASSERT_EQ(game->getStep(), Step::STEP_START);
    putFingerDown();  // before the keeper has come: the game holds this finger
    moveFinger({700, 300});
    frames(1);
    EXPECT_EQ(eagle()->getPosition(), start) << "before the keeper";
    ASSERT_NE(waitForChild<FeiQinDuiHuaView>(game, 2.0), nullptr);
    ASSERT_EQ(game->getStep(), Step::STEP_HELLO);
    moveFinger({650, 250});
    frames(1);
    EXPECT_EQ(eagle()->getPosition(), start) << "while the keeper talks";
    ASSERT_TRUE(closeKeeper());
    DaoJiShiView* countdown = childView<DaoJiShiView>(game);
    ASSERT_NE(countdown, nullptr);
    // A second finger taps GO, so the steering finger stays down all the way from before the
    // keeper into play.
    tapWith(kTap, centreOf(countdown->getUINode()->getChildByTag(4)));
    // 150 frames are 2.5 s, inside the 3 s countdown. The finger moves on each frame, from x 600
    // to 749, so an eagle that listened even once would be caught out.
    for (int f = 0; f < 150; ++f) {
        moveFinger({600.0f + f, 260});
        frames(1);
        ASSERT_EQ(game->getStep(), Step::STEP_PREPARE);
        ASSERT_EQ(eagle()->getPosition(), start) << "counting down, frame " << f;
    }
    seconds(1.5);
    ASSERT_EQ(game->getStep(), Step::STEP_PLAY);
    moveFinger({400, 300});
    frames(1);
    // The eagle's position is relative to the UI node and the finger's is in the world, so it is
    // converted before comparing.
    EXPECT_EQ(game->getUINode()->convertToWorldSpace(eagle()->getPosition()), Vec2(400, 300)) << "now it flies";
    shot("eagle-play");
}

TEST_F(EagleGame, BirdsComeEveryThreeSecondsFlappingAndLeaveOffTheLeftEdge) {
    play();
    ASSERT_EQ(birds().size(), 1u) << "the first at once";
    auto* bird = dynamic_cast<Sprite*>(birds().front());
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getScaleX(), -1);
    EXPECT_EQ(bird->getScaleY(), -1) << "turned round, not only flipped";
    EXPECT_GT(boxOf(bird).getMinX(), 1024) << "starts just off the right edge";
    const float y = boxOf(bird).getMidY();
    // The middle half of a 768 high window: y from 192 to 576, with one unit of slack for
    // rounding.
    EXPECT_GE(y, 768 * 0.25f - 1);
    EXPECT_LT(y, 768 * 0.75f + 1);
    std::vector<std::string> pictures;
    // Six frames are 0.1 s, half a wing beat, so the samples 12 frames apart fall between picture
    // changes and not on them.
    frames(6);
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(bird->getPicturePath());
        frames(12);
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{kBird2, kBird1, kBird2, kBird1})) << "a wing beat every 0.2 s";
    // The sky drops the bird when it leaves; this reference keeps it alive so its parent and box
    // can still be read.
    RefPtr<Node> keep(bird);
    // The sampling above took 6 + 4 * 12 = 54 frames, or 0.9 s, so this stops 3.0 s into play. The
    // 2.1 s after it reach 5.1 s, just past the bird's 5 s flight.
    seconds(3.0 - 0.9);
    EXPECT_EQ(birds().size(), 2u) << "the next after 3 s";
    seconds(2.1);
    EXPECT_EQ(bird->getParent(), nullptr) << "gone after 5 s";
    EXPECT_LT(boxOf(bird).getMaxX(), 0) << "off the left edge";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The wings flap from the start; their beat is heard only while the child
// steers: not over the keeper's line or the countdown, nor once the
// well-done panel is up.
TEST_F(EagleGame, TheEagleFlapsAllAlongAndItsWingBeatIsHeardOnlyInPlay) {
    Node* up = eagle()->getChildByName("shang");
    Node* down = eagle()->getChildByName("xia");
    // Looks at 0.1 s and again at 0.3 s, either side of one change between the two wing pictures.
    seconds(0.1);
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
    seconds(0.2);
    EXPECT_FALSE(up->isVisible());
    EXPECT_TRUE(down->isVisible());
    ASSERT_NE(waitForChild<FeiQinDuiHuaView>(game, 2.0), nullptr);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/chibang.mp3"), 0) << "before the keeper";
    seconds(0.8);
    shot("eagle-keeper");
    ASSERT_TRUE(closeKeeper());
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/chibang.mp3"), 0) << "while the keeper talks";
    DaoJiShiView* countdown = childView<DaoJiShiView>(game);
    ASSERT_NE(countdown, nullptr);
    tapWith(kTap, centreOf(countdown->getUINode()->getChildByTag(4)));
    int counted = 0;
    // The limit of 240 frames makes a stuck countdown fail rather than hang. The check after the
    // loop wants more than 120 frames, so the silence was tested over a real countdown and not
    // over an early exit.
    for (; counted < 4 * 60 && game->getStep() == Step::STEP_PREPARE; ++counted) {
        ASSERT_EQ(countOf(effectsPlayed(), "ert_2/chibang.mp3"), 0) << "counting down, frame " << counted;
        if (counted == 60) shot("eagle-countdown");
        frames(1);
    }
    EXPECT_GT(counted, 2 * 60) << "the countdown ran";
    ASSERT_EQ(game->getStep(), Step::STEP_PLAY);
    putFingerDown();
    // Emptied once steering has begun: 2.0 s at one beat every 0.4 s gives the 5 expected.
    audio->clearLog();
    seconds(2.0);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/chibang.mp3"), 5) << "every 0.4 s in play";
    catchUpTo(FeiQinYingView::kBirdsToWin);
    ASSERT_EQ(game->getStep(), Step::STEP_WON);
    ASSERT_TRUE(eagle()->isVisible());
    audio->clearLog();
    seconds(2.0);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/chibang.mp3"), 0) << "under the well-done panel";
    // With two bools, != means exactly one of the wing pictures is showing.
    EXPECT_TRUE(up->isVisible() != down->isVisible()) << "still flapping";
}

// A vulture is announced by the red edge over the whole window and the "!"
// where it will come in, whatever the window's shape.
using EagleWindow = OnWindow<EagleGame>;

TEST_P(EagleWindow, AVultureIsAnnouncedAndWaitsASecondBeforeItFlies) {
    play();
    Node* vulture = waitForAVulture();
    ASSERT_NE(vulture, nullptr);
    const Size win = winSize();
    EXPECT_GT(boxOf(bodyOf(vulture)).getMinX(), win.width) << "starts off the right edge";
    EXPECT_FALSE(bodyOf(vulture)->getChildByName("ying")->isVisible()) << "its claws are empty";
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/diaolaile.mp3"), 1) << "the first vulture's call";
    // The two signs are direct children of the game, not of the sky, and are told apart by their
    // picture paths.
    Sprite* border = nullptr;
    Sprite* mark = nullptr;
    for (Node* c : game->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(c)) {
            if (s->getPicturePath() == "ert_2/hongbian.png") border = s;
            if (s->getPicturePath() == "ert_2/tanhao.png") mark = s;
        }
    ASSERT_NE(border, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(border->getLocalZOrder(), 100);
    const Rect edge = boxOf(border);
    EXPECT_NEAR(edge.getMinX(), 0, 1);
    EXPECT_NEAR(edge.getMinY(), 0, 1);
    EXPECT_NEAR(edge.getMaxX(), win.width, 1);
    EXPECT_NEAR(edge.getMaxY(), win.height, 1);
    const Vec2 markAt = centreOf(mark);
    // 50 in from the right edge, whatever the width: x is 974 in the 1024 window and 1230 in the
    // 1280 one.
    EXPECT_NEAR(markAt.x, win.width - 50, 1);
    // The vulture's position is relative to its parent, so it is taken to world space before the
    // heights are compared.
    EXPECT_NEAR(markAt.y, vulture->getParent()->convertToWorldSpace(vulture->getPosition()).y, 1);
    shot(std::string("eagle-vulture-coming-") + GetParam().name);
    const Vec2 from = vulture->getPosition();
    frames(12);
    const int dim = border->getOpacity();
    frames(12);
    EXPECT_LT(dim, border->getOpacity()) << "it flashes";
    // With the two waits of 12 this makes 54 frames, or 0.9 s, so the vulture must not have moved.
    // The 9 frames further on pass the full second, at 1.05 s, when both signs must be gone.
    frames(30);
    EXPECT_EQ(vulture->getPosition(), from) << "still waiting";
    // Holds both signs past their removal, since their parents are read afterwards.
    RefPtr<Node> keepBorder(border), keepMark(mark);
    frames(9);
    EXPECT_EQ(border->getParent(), nullptr);
    EXPECT_EQ(mark->getParent(), nullptr);
    seconds(0.5);
    EXPECT_LT(vulture->getPosition().x, from.x) << "and now it flies";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The second window is wider but lower than the first, so a border or mark laid out for one fixed
// size would fail in it.
INSTANTIATE_TEST_SUITE_P(Sizes, EagleWindow,
                         ::testing::Values(Window{"Classic", 1024, 768}, Window{"Wide", 1280, 720}), windowName);

TEST_F(EagleGame, AVultureInItsFirstSecondAlreadyCatchesTheEagle) {
    play();
    Node* vulture = waitForAVulture();
    ASSERT_NE(vulture, nullptr);
    const Vec2 from = vulture->getPosition();
    // Half a second, well inside the waiting second, so the catch below is made by a vulture that
    // is standing still.
    frames(30);
    ASSERT_EQ(vulture->getPosition(), from) << "it has not set off";
    audio->clearLog();
    moveFinger(centreOf(bodyOf(vulture)));  // where it waits, just off the edge
    frames(1);
    EXPECT_EQ(game->getStep(), Step::STEP_LOST);
    EXPECT_FALSE(eagle()->isVisible());
    EXPECT_TRUE(bodyOf(vulture)->getChildByName("ying")->isVisible()) << "the eagle is in its claws";
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/beidiaochi.mp3"), 1);
    EXPECT_NE(waitForChild<FailDuiHuaView>(game, 1.0), nullptr);
    // Time enough for five wing beats in play, so a sound still running for the hidden eagle would
    // be heard.
    seconds(2.0);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/chibang.mp3"), 0) << "no wing beat from an eagle not seen";
}

TEST_F(EagleGame, TheSixthBirdWinsEvenWithAVultureOnScreen) {
    play();
    catchUpTo(FeiQinYingView::kBirdsToWin - 1);
    ASSERT_EQ(game->getCaught(), FeiQinYingView::kBirdsToWin - 1);
    ASSERT_EQ(game->getStep(), Step::STEP_PLAY);
    EXPECT_EQ(score(), "5");
    // Until a vulture flies on screen with a bird to catch.
    Node* vulture = nullptr;
    // Gives up after 7200 frames, two minutes of game time. Asking for a bird in the same frame
    // means birds().front() below has something to return.
    for (int f = 0; f < 120 * 60 && !vulture; ++f) {
        for (Node* v : vultures())
            if (onScreen(bodyOf(v), 100) && !birds().empty()) vulture = v;
        if (!vulture) frames(1);
    }
    ASSERT_NE(vulture, nullptr);
    Node* bird = birds().front();
    audio->clearLog();
    // No frame runs between this move and the checks, so the catch, the win, both sounds and the
    // panels must come from handling the touch itself.
    moveFinger(centreOf(bird));
    EXPECT_EQ(game->getStep(), Step::STEP_WON) << "at once";
    EXPECT_EQ(score(), "6");
    EXPECT_EQ(countOf(effectsPlayed(), "ert_2/niaobeichi.mp3"), 1);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_1/shengli.mp3"), 1);
    EXPECT_NE(childView<SuccessDuiHuaView>(game), nullptr);
    EXPECT_NE(childView<StepEndView>(game), nullptr);
    frames(1);
    // The finger was never lifted. If moves still counted after the win, this one would turn it
    // into a loss.
    moveFinger(centreOf(bodyOf(vulture)));  // the held finger flies on into the vulture
    frames(1);
    EXPECT_EQ(game->getStep(), Step::STEP_WON);
    EXPECT_TRUE(eagle()->isVisible());
    EXPECT_EQ(childView<FailDuiHuaView>(game), nullptr);
    shot("eagle-won");
    // Longer than both the 3 s between birds and the 5 s a bird needs to cross, so old birds have
    // left and a new one would be seen.
    seconds(6);
    EXPECT_TRUE(birds().empty()) << "no more birds once the game is won";
}

// One move over a bird and a vulture at once: only the first in the sky's
// child order counts.
struct Overlap {
    const char* name;
    bool birdFirst;
};
// EagleGame is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class EagleOverlap : public EagleGame, public ::testing::WithParamInterface<Overlap> {};

TEST_P(EagleOverlap, AMoveOverABirdAndAVultureHandlesOnlyTheFirst) {
    play();
    Node* vulture = nullptr;
    Node* bird = nullptr;
    // Waits until the game itself has produced a pair in the wanted child order, rather than
    // reordering the sky by hand.
    for (int f = 0; f < 120 * 60 && !bird; ++f) {
        for (Node* v : vultures())
            for (Node* b : birds())
                if ((childIndex(b) < childIndex(v)) == GetParam().birdFirst) vulture = v, bird = b;
        if (!bird) frames(1);
    }
    ASSERT_NE(bird, nullptr);
    // Both under the finger at the middle of the sky.
    const Vec2 at(600, 380);
    const Vec2 mid = sky()->convertToNodeSpace(at);
    bird->setPosition(mid);
    // The body is not centred on the vulture's node, so the node is shifted by the distance the
    // body has to go. With the body at (900, 500), the node at (880, 520) and mid at (600, 380),
    // the shift is (-300, -120) and the node lands on (580, 400).
    vulture->setPosition(vulture->getPosition() + (mid - sky()->convertToNodeSpace(centreOf(bodyOf(vulture)))));
    // Without this proof that both boxes cover the point, a single catch below would say nothing
    // about order.
    ASSERT_TRUE(boxOf(bird).containsPoint(at));
    ASSERT_TRUE(boxOf(bodyOf(vulture)).containsPoint(at));
    RefPtr<Node> keep(bird);
    const int before = game->getCaught();
    moveFinger(at);
    if (GetParam().birdFirst) {
        EXPECT_EQ(game->getCaught(), before + 1);
        EXPECT_EQ(bird->getParent(), nullptr);
        EXPECT_EQ(game->getStep(), Step::STEP_PLAY);
        EXPECT_TRUE(eagle()->isVisible());
    } else {
        EXPECT_EQ(game->getStep(), Step::STEP_LOST);
        EXPECT_EQ(game->getCaught(), before);
        // Still in the sky: the vulture came first and ended the handling of this move.
        EXPECT_EQ(bird->getParent(), sky()) << "the bird is not caught too";
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, EagleOverlap,
                         ::testing::Values(Overlap{"BirdFirst", true}, Overlap{"VultureFirst", false}),
                         [](const ::testing::TestParamInfo<Overlap>& row) { return std::string(row.param.name); });

TEST_F(EagleGame, ALostTryStartsAgainWithAnEmptySkyAndNoBirds) {
    play();
    catchUpTo(2);
    ASSERT_EQ(game->getCaught(), 2);
    flyIntoAVulture();
    ASSERT_EQ(game->getStep(), Step::STEP_LOST);
    ASSERT_NE(waitForChild<FailDuiHuaView>(game, 1.0), nullptr);
    shot("eagle-caught");
    EXPECT_EQ(score(), "2") << "the count stays up while the panel shows";
    ASSERT_TRUE(closePanel());
    ASSERT_EQ(game->getStep(), Step::STEP_PREPARE);
    EXPECT_EQ(score(), "0");
    EXPECT_TRUE(sky()->getChildren().empty());
    EXPECT_TRUE(eagle()->isVisible());
    EXPECT_EQ(eagle()->getPosition(), Vec2(FeiQinYingView::kStartX, FeiQinYingView::kStartY));
    EXPECT_NE(childView<DaoJiShiView>(game), nullptr);
    // Nobody taps GO in this time, so the countdown has not begun; 4 s is more than the gap
    // between birds, and one let loose too early would show.
    seconds(4);
    EXPECT_TRUE(sky()->getChildren().empty()) << "no birds before the countdown";
    ASSERT_TRUE(countDown());
    EXPECT_EQ(game->getCaught(), 0);
    // One bird straight after the countdown, as in a first try, so the bird timer has started
    // afresh.
    EXPECT_EQ(birds().size(), 1u);
}

TEST_F(EagleGame, TheWellDonePanelLeadsBackToTheHall) {
    play();
    catchUpTo(FeiQinYingView::kBirdsToWin);
    ASSERT_EQ(game->getStep(), Step::STEP_WON);
    liftFinger();
    ASSERT_TRUE(closePanel());
    EXPECT_EQ(game->getStep(), Step::STEP_LEAVE);
    // Closing the panel only begins the leaving; the hall is told within the 1.1 s that follow.
    EXPECT_EQ(hall->backs, 0);
    // The game takes itself out of the hall, and without this reference reading its parent
    // afterwards would touch freed memory.
    RefPtr<Node> keep(game);
    seconds(1.1);
    EXPECT_EQ(hall->backs, 1) << "the hall is back at its choice";
    EXPECT_EQ(hall->getStep(), 1);
    EXPECT_EQ(game->getParent(), nullptr);
    // Compared with the count just before, so touches the hall may have heard earlier do not
    // matter.
    const int taps = hall->taps;
    tap({512, 384});
    EXPECT_EQ(hall->taps, taps + 1) << "the hall has its touches again";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

}  // namespace

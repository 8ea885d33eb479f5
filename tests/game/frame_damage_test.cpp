// The real game's frames, drawn only where they changed, must be the frames
// a full redraw gives. Each frame is drawn as the player sees it, then drawn
// once more in full from the same state (which the next frame is compared
// with, so it is still drawn only where it changed); the two must match
// pixel for pixel.
#include <cstdlib>
#include <string>

#include "ArcticFixture.h"
#include "views/StepEndView.h"

using namespace gametest;

namespace {

class FrameDamage : public Arctic {
protected:
    // Plays n frames and checks each; returns how many were drawn in part.
    int playAndCompare(int n, const std::function<void(int)>& beforeFrame = {}) {
        int partial = 0;
        for (int f = 0; f < n; ++f) {
            if (beforeFrame) beforeFrame(f);
            frames(1);
            Image* seen = frameImage();
            partial += renderer->getFrameStats().redrawn < 1;
            keptFrames += renderer->getFrameStats().kept > 0;
            Image* full = drawnInFull();
            if (!seen || !full) {
                ADD_FAILURE() << "no frame read back";
                return partial;
            }
            int worst = 0;
            for (std::size_t i = 0; i < seen->getDataLen(); ++i)
                worst = std::max(worst, std::abs(int(seen->getData()[i]) - int(full->getData()[i])));
            EXPECT_EQ(worst, 0) << "frame " << f;
            if (worst) return partial;
        }
        return partial;
    }
    // Feeds every wish of the step, then waits for the step-end shower.
    void toTheShower() {
        toFirstWish();
        for (int wish = 0; wish < 9; ++wish) {
            ASSERT_EQ(hall->getStep(), BEIJI_STEP_WISH) << "wish " << wish;
            const int who = wishBubble()->getTag();
            feed(pieceOf(wishedFood()), mouthOf(who));
            if (wish < 8) seconds(4.5);
        }
        for (int f = 0; f < 300 && !childView<StepEndView>(hall); ++f) frames(1);
        ASSERT_NE(childView<StepEndView>(hall), nullptr);
    }
    Image* drawnInFull() {
        renderer->drawNextFrameInFull();
        return frameImage();
    }
    int keptFrames = 0;  // drawn over a kept copy of the still bottom of the list
};

TEST_F(FrameDamage, TheHallAtRestUnderTheGreeting) {
    seconds(3.0);
    EXPECT_GT(playAndCompare(40), 30);
    EXPECT_GT(keptFrames, 0) << "the background stays still under the breathing animals";
}

TEST_F(FrameDamage, TheSuccessPanelWithItsShower) {
    ASSERT_NO_FATAL_FAILURE(toTheShower());
    // From the first stars to the last falling.
    EXPECT_GT(playAndCompare(60), 40);
    EXPECT_GT(keptFrames, 0);
}

TEST_F(FrameDamage, AFoodDraggedOverTheHallAndDropped) {
    toFirstWish();
    Node* piece = pieceOf(wishedFood());
    ASSERT_NE(piece, nullptr);
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    const Vec2 from = centreOf(piece);
    e->touchBegan(0, from);
    EXPECT_GT(playAndCompare(20, [&](int f) { e->touchMoved(0, from + Vec2(13.0f * f, 8.5f * f)); }), 14);
    e->touchEnded(0, from + Vec2(260, 170));
    playAndCompare(8);
}

TEST_F(FrameDamage, TheMapZoomingIntoABuildingAndTheSceneSwitch) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
    auto* map = dynamic_cast<MapView*>(mainView());
    ASSERT_NE(map, nullptr);
    seconds(1.0);
    EXPECT_GT(playAndCompare(10), 5) << "the map at rest changes only its pond and flag";
    Node* arctic = building(map, 5);
    ASSERT_NE(arctic, nullptr);
    press(centreOf(arctic), centreOf(arctic));
    playAndCompare(110);  // the zoom, the switch to the hall and its first frames
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_BEIJI);
}

// Long enough for the still bottom under the pond's ripple to be kept.
TEST_F(FrameDamage, TheMapAtRestForLong) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
    seconds(1.0);
    EXPECT_GT(playAndCompare(100), 80);
    EXPECT_GT(keptFrames, 0);
}

TEST_F(FrameDamage, AWindowResizedWhilePlaying) {
    seconds(2.0);
    SDL_Window* w = sharedWindow();
    SDL_SetWindowSize(w, 1280, 900);
    playAndCompare(5);
    SDL_SetWindowSize(w, 1024, 768);
    EXPECT_GT(playAndCompare(10), 5);
}

// Larger frames draw the sharper pictures, whose clear margins differ.
class FrameDamageAt : public FrameDamage, public ::testing::WithParamInterface<Size> {
protected:
    Size winSize() const override { return GetParam(); }
};

TEST_P(FrameDamageAt, TheHallAtRestAndTheSuccessPanel) {
    seconds(3.0);
    EXPECT_GT(playAndCompare(40), 30);
    ASSERT_NO_FATAL_FAILURE(toTheShower());
    EXPECT_GT(playAndCompare(40), 25);
}

INSTANTIATE_TEST_SUITE_P(Larger, FrameDamageAt, ::testing::Values(Size(1920, 1080)),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(static_cast<int>(i.param.width)) + "x" +
                                    std::to_string(static_cast<int>(i.param.height));
                         });

}  // namespace

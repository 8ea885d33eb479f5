// Frame animations stepping a sprite's picture on the Director's frames.
#include "RenderFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine::testing {
namespace {

// Plays three-frame animations on a sprite in a running scene and checks which picture it shows as
// time passes. SetUp builds the scene, the frames and a separate white starting picture. Each test
// advances the Director by hand, so the expected frames follow from the elapsed time alone. An
// opening tick of zero starts an action before any time counts. Most checks reduce the sprite's
// current picture to a frame number, so a whole run compares as a list of integers.
class AnimateTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Three frames of different colours and sizes in one strip.
        Image* strip = Image::create(30, 10);
        strip->fillRect(0, 0, 10, 10, Color4B(255, 0, 0, 255));
        strip->fillRect(10, 0, 10, 10, Color4B(0, 255, 0, 255));
        strip->fillRect(20, 0, 10, 10, Color4B(0, 0, 255, 255));
        Texture2D* tex = Texture2D::createWithImage(strip);
        // The frames differ in size as well as colour: the second uses 6 of its band's 10 rows,
        // the third 8 of its 10 columns.
        frames = {SpriteFrame::createWithTexture(tex, Rect(0, 0, 10, 10)),
                  SpriteFrame::createWithTexture(tex, Rect(10, 0, 10, 6)),
                  SpriteFrame::createWithTexture(tex, Rect(20, 0, 8, 10))};
        original = SpriteFrame::createWithTexture(flatTexture(4, 4, Color4B(255, 255, 255, 255)));
        sprite = Sprite::createWithSpriteFrame(original);
        sprite->setPosition(20, 20);
        scene->addChild(sprite);
    }

    // Runs the animation and returns the frame shown after each tick.
    std::vector<int> play(Animation* anim, const std::vector<double>& ticks) {
        sprite->runAction(Animate::create(anim));
        // Starts the action at time zero, so the first entry of ticks counts in full.
        Director::getInstance()->tick(0);
        std::vector<int> shown;
        for (double dt : ticks) {
            Director::getInstance()->tick(dt);
            shown.push_back(indexOf(sprite->getSpriteFrame()));
        }
        return shown;
    }

    // Matches by pointer, not by content: 0 to 2 is a place in frames, -1 the starting picture and
    // -2 anything else, which no test expects.
    int indexOf(SpriteFrame* f) const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == f) return static_cast<int>(i);
        return f == original ? -1 : -2;
    }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    SpriteFrame* original = nullptr;
    std::vector<SpriteFrame*> frames;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelay) {
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    // Six ticks of 1/60 s per frame.
    std::vector<double> ticks(18, 1.0 / 60);
    std::vector<int> shown = play(anim, ticks);
    // The picture is read after each tick, so the sixth tick has reached 0.1 s and shows frame 1.
    // That leaves five 0s, six 1s from ticks 6 to 11, and seven 2s, as tick 18 lands on the end
    // and holds the last frame.
    const std::vector<int> want = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, SpriteTakesEachFramesSizeAndPixels) {
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    sprite->runAction(Animate::create(anim));
    Director::getInstance()->tick(0);
    struct Step {
        double dt;
        Size size;
        Color4B colour;
    };
    // The steps add up to 0.05, 0.15 and 0.25 s, the middle of each frame's time, so rounding at a
    // boundary cannot change the result.
    const Step steps[] = {{0.05, {10, 10}, {255, 0, 0, 255}},
                          {0.1, {10, 6}, {0, 255, 0, 255}},
                          {0.1, {8, 10}, {0, 0, 255, 255}}};
    for (const auto& s : steps) {
        Director::getInstance()->tick(s.dt);
        EXPECT_EQ(sprite->getContentSize(), s.size);
        EXPECT_TRUE(near(worldPixel(drawFrame(scene), 20, 20), s.colour));
    }
}

TEST_F(AnimateTest, LoopsRepeatTheFrames) {
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    // Serves only to check the length, 2 loops of 3 frames at 0.1 s; play makes its own action.
    Animate* a = Animate::create(anim);
    EXPECT_NEAR(a->getDuration(), 0.6, 1e-6);
    std::vector<int> shown = play(anim, std::vector<double>(6, 0.1));
    // At 0.3 s the second loop begins with frame 0, but at 0.6 s the action ends and stays on
    // frame 2 instead of wrapping.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 2}));
}

TEST_F(AnimateTest, RestoresTheOriginalPictureWhenAsked) {
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    anim->setRestoreOriginalFrame(true);
    // The first tick stops inside frame 1; the second reaches 0.35 s, past the 0.3 s end, when the
    // starting picture must return with its 4 by 4 size.
    std::vector<int> shown = play(anim, {0.15, 0.2});
    EXPECT_EQ(shown, (std::vector<int>{1, -1}));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
}

TEST_F(AnimateTest, KeepsTheLastFrameByDefault) {
    std::vector<int> shown = play(Animation::createWithSpriteFrames(frames, 0.1f), {1.0});
    EXPECT_EQ(shown, (std::vector<int>{2}));
}

TEST_F(AnimateTest, RepeatsForEverWhenWrapped) {
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    sprite->runAction(RepeatForever::create(Animate::create(anim)));
    Director::getInstance()->tick(0);
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) {
        Director::getInstance()->tick(0.1);
        shown.push_back(indexOf(sprite->getSpriteFrame()));
    }
    // Each third tick completes a round and shows frame 0 at once, where a single Animate would
    // hold frame 2.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

// A null or empty animation yields no action, and a file that cannot be loaded or a null frame is
// left out instead of being stored as a gap.
TEST_F(AnimateTest, NothingToPlayMakesNoAction) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    Animation* anim = Animation::create();
    anim->addSpriteFrameWithFile("no/such/animation-frame.png");
    anim->addSpriteFrame(nullptr);
    EXPECT_TRUE(anim->getFrames().empty());
}

// A Node has no picture to change, yet the action must still run out its 0.3 s and be removed.
TEST_F(AnimateTest, OnAPlainNodeItDoesNothing) {
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f)));
    Director::getInstance()->tick(0);
    Director::getInstance()->tick(0.5);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::testing

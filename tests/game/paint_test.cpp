// Painting a sprite's own pixels with the pattern of another picture, read
// back from the painted picture and from the frame the player sees.
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "paint/DrawManager.h"

using namespace gametest;

namespace {

constexpr int kW = 120, kH = 90;
constexpr Color4B kPlain{248, 220, 148, 255};  // sand
const Vec2 kAt{200, 150};  // the sprite's lower-left corner on screen

// The pattern says where each of its pixels came from.
Color4B patternAt(int x, int row) {
    return {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(row * 2), 90, 255};
}

// Painting by the rules, one area at a time, for comparing: a circle around
// the new point and, when carried along, one band per pixel of the way. A
// point lies in the pixel under it; pixel (x, y) counts from the lower left.
std::vector<bool> byTheRules(Vec2 from, Vec2 to, int r, bool along) {
    std::vector<bool> mask(kW * kH, false);
    auto paint = [&](int x, int y) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) mask[(kH - 1 - y) * kW + x] = true;
    };
    auto rect = [&](int l, int rt, int b, int t) {
        for (int x = l; x <= rt; ++x)
            for (int y = b; y <= t; ++y) paint(x, y);
    };
    const int cx = static_cast<int>(std::floor(to.x)), cy = static_cast<int>(std::floor(to.y));
    for (int x = cx - r; x <= cx + r; ++x)
        for (int y = cy - r; y <= cy + r; ++y)
            if (double(x - cx) * (x - cx) + double(y - cy) * (y - cy) < double(r) * r) paint(x, y);
    if (!along) return mask;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const int nx = std::abs(static_cast<int>(dx)), ny = std::abs(static_cast<int>(dy));
    for (int i = 0; i <= std::max(nx, ny); ++i) {
        double px, py;
        if (ny < nx) {
            const double s = dx > 0 ? i : -i;
            px = from.x + s, py = from.y + dy / dx * s;
            const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
            rect(x - 5, x + 5, y - r, y + r);
        } else if (i <= ny) {
            const double s = dy > 0 ? i : -i;
            px = i == 0 ? from.x : from.x + s * dx / dy, py = from.y + s;
            const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
            rect(x - r, x + r, y - 5, y + 5);
        }
    }
    return mask;
}

class Paint : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        stage({MainLayer::getInstance()});
        std::filesystem::create_directories(storeDir);
        plain = (storeDir / "plain.png").string();
        pattern = (storeDir / "pattern.png").string();
        Image* a = Image::create(kW, kH);
        a->fill(kPlain);
        ASSERT_TRUE(a->saveToFile(plain));
        Image* b = Image::create(kW, kH);
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) b->setPixel(x, row, patternAt(x, row));
        ASSERT_TRUE(b->saveToFile(pattern));
        if (twice) {
            for (const char* name : {"plain@2x.png", "pattern@2x.png"}) {
                Image* img = Image::create(kW * 2, kH * 2);
                for (int row = 0; row < kH * 2; ++row)
                    for (int x = 0; x < kW * 2; ++x)
                        img->setPixel(x, row, name[1] == 'l' ? kPlain : patternAt(x, row));
                ASSERT_TRUE(img->saveToFile((storeDir / name).string()));
            }
        }
        sprite = Sprite::create(plain);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(kAt);
        MainLayer::getInstance()->addChild(sprite);
    }
    DrawManager* dm() { return DrawManager::getInstance(); }
    // One step to a point in the sprite's pixels.
    void step(Vec2 to, int r = 20, bool along = true) {
        dm()->drawImage(sprite, kAt + to, plain, pattern, DRAWTYPE_COPY, r, along);
    }
    Image* painted() { return dm()->getInitImageIcon(plain); }
    // Whether pixel (x, y) of the sprite, from its lower left, has the pattern.
    bool hasPattern(Image* img, int x, int y) {
        const int row = kH - 1 - y;
        Color4B c = img->getPixel(x, row), want = patternAt(x, row);
        return c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a;
    }
    // The same pixel as the player sees it.
    bool showsPattern(int x, int y) {
        Image* frame = frameImage();
        const int fx = static_cast<int>(kAt.x) + x, fy = static_cast<int>(kAt.y) + y;
        Color4B c = frame->getPixel(fx, frame->getHeight() - 1 - fy), want = patternAt(x, kH - 1 - y);
        return std::abs(c.r - want.r) <= 2 && std::abs(c.g - want.g) <= 2 && std::abs(c.b - want.b) <= 2;
    }
    std::string plain, pattern;
    Sprite* sprite = nullptr;
    bool twice = false;  // the 2x set of both pictures too
};

struct StepCase {
    const char* name;
    Vec2 from, to;
    int radius;
    bool along;
};

class PaintStep : public Paint, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PaintStep, PaintsExactlyTheCircleAndTheBandsEachFromThePattern) {
    const StepCase& c = GetParam();
    dm()->onDrawBegan(kAt + c.from);
    step(c.to, c.radius, c.along);
    const std::vector<bool> want = byTheRules(c.from, c.to, c.radius, c.along);
    Image* img = painted();
    int wrong = 0, count = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool should = want[(kH - 1 - y) * kW + x];
            count += should;
            const bool is = hasPattern(img, x, y);
            const Color4B px = img->getPixel(x, kH - 1 - y);
            const bool untouched = px.r == kPlain.r && px.g == kPlain.g && px.b == kPlain.b;
            if (should ? !is : !untouched) {
                if (++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << (should ? " unpainted" : " painted");
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    if (std::string(c.name) != "wholly_outside") {
        EXPECT_GT(count, 0) << "the case paints something";
    }
}

const StepCase kSteps[] = {
    {"still_point", {60.5f, 45.5f}, {60.5f, 45.5f}, 20, true},
    {"sideways", {20.3f, 45.7f}, {100.8f, 47.2f}, 12, true},
    {"backwards_and_up", {100, 30}, {15, 60}, 10, true},
    {"straight_up", {60, 10}, {60, 80}, 15, true},
    {"straight_down", {60.5f, 80.5f}, {60.5f, 5.5f}, 15, true},
    {"steep", {30, 10}, {50, 85}, 9, true},
    {"diagonal", {10, 10}, {80, 80}, 7, true},
    {"steeper_than_its_whole_pixels_say", {30, 30}, {31.9f, 31.1f}, 1, true},
    {"under_a_pixel", {40.2f, 40.2f}, {40.9f, 40.7f}, 6, true},
    {"in_from_the_left_edge", {-30, 45}, {10, 45}, 20, true},
    {"along_the_bottom_row", {60, 0.5f}, {80, 0.5f}, 8, true},
    {"along_the_top_row", {30, 89.5f}, {50, 89.5f}, 8, true},
    {"past_the_right_edge", {100, 45}, {125, 50}, 20, true},
    {"not_carried_along", {20, 45}, {100, 45}, 12, false},
    {"wholly_outside", {300, 300}, {320, 300}, 10, true},
};
INSTANTIATE_TEST_SUITE_P(Moves, PaintStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST_F(Paint, AStillStepIsTheCircleAndOneBandElevenHighAndTwoRadiiAndOneWide) {
    dm()->onDrawBegan(kAt + Vec2(60.5f, 45.5f));
    step({60.5f, 45.5f}, 20);
    Image* img = painted();
    // Rows 40 and 50 are the band's edges; the circle reaches no farther than
    // 19 pixels sideways, the band 20.
    for (int y : {40, 45, 50}) {
        EXPECT_TRUE(hasPattern(img, 40, y)) << y;
        EXPECT_TRUE(hasPattern(img, 80, y)) << y;
        EXPECT_FALSE(hasPattern(img, 39, y)) << y;
        EXPECT_FALSE(hasPattern(img, 81, y)) << y;
    }
    EXPECT_FALSE(hasPattern(img, 40, 51)) << "the band is 11 high";
    EXPECT_FALSE(hasPattern(img, 40, 39));
    EXPECT_TRUE(hasPattern(img, 60, 64)) << "the circle, 19 up";
    EXPECT_FALSE(hasPattern(img, 60, 65)) << "strictly inside the circle";
}

TEST_F(Paint, AStrokeStraightUpLeavesNoGap) {
    dm()->onDrawBegan(kAt + Vec2(60, 5));
    for (float y = 25; y <= 85; y += 20) step({60, y}, 4);
    for (int y = 5; y <= 85; ++y) EXPECT_TRUE(hasPattern(painted(), 60, y)) << y;
    EXPECT_FALSE(hasPattern(painted(), 65, 50));
}

TEST_F(Paint, ABrushAtAnEdgePaintsOnlyInsideAndNothingWraps) {
    dm()->onDrawBegan(kAt + Vec2(1, 45));
    step({1, 45}, 20);
    Image* img = painted();
    for (int y = 25; y <= 65; ++y)
        for (int x = kW - 25; x < kW; ++x) ASSERT_FALSE(hasPattern(img, x, y)) << x << "," << y;
    EXPECT_TRUE(hasPattern(img, 0, 45));
    // The lowest and the topmost row are painted where the brush covers them.
    dm()->onDrawBegan(kAt + Vec2(60, 0));
    step({60, 0}, 5);
    EXPECT_TRUE(hasPattern(img, 60, 0));
    dm()->onDrawBegan(kAt + Vec2(60, kH - 0.5f));
    step({60, kH - 0.5f}, 5);
    EXPECT_TRUE(hasPattern(img, 60, kH - 1));
    for (int x = 0; x < kW; ++x) EXPECT_FALSE(hasPattern(img, x, 15)) << "row 15 stays " << x;
}

TEST_F(Paint, TheSpriteIsRefreshedOnTheThirdChangedStepAndWhenTheFingerLifts) {
    Texture2D* file = sprite->getTexture();
    dm()->onDrawBegan(kAt + Vec2(20, 45));
    step({20, 45}, 10);
    step({30, 45}, 10);
    EXPECT_EQ(sprite->getTexture(), file);
    EXPECT_FALSE(showsPattern(20, 45)) << "two steps are not shown yet";
    EXPECT_EQ(dm()->getDrawLockNum(), 2);
    step({40, 45}, 10);
    EXPECT_EQ(dm()->getDrawLockNum(), 0);
    EXPECT_NE(sprite->getTexture(), file);
    EXPECT_EQ(sprite->getTexture()->getImage(), painted());
    EXPECT_TRUE(showsPattern(20, 45));
    EXPECT_TRUE(showsPattern(40, 45));
    // The next refresh sends only what changed, onto the same texture.
    Texture2D* ours = sprite->getTexture();
    step({60, 45}, 10);
    step({70, 45}, 10);
    EXPECT_FALSE(showsPattern(70, 45));
    step({80, 45}, 10);
    EXPECT_EQ(sprite->getTexture(), ours);
    EXPECT_TRUE(showsPattern(75, 45));
    EXPECT_TRUE(showsPattern(20, 45)) << "earlier paint stays";
    // The last steps of a stroke show when the finger lifts.
    step({100, 45}, 10);
    EXPECT_FALSE(showsPattern(100, 45));
    dm()->onDrawEnd();
    EXPECT_TRUE(showsPattern(100, 45));
    // Steps that change nothing do not count as changed.
    EXPECT_EQ(dm()->getDrawLockNum(), 1);
    dm()->onDrawBegan(kAt + Vec2(400, 400));
    step({400, 400}, 10);
    step({400, 400}, 10);
    EXPECT_EQ(dm()->getDrawLockNum(), 3) << "counted, yet nothing to show";
    EXPECT_EQ(sprite->getTexture(), ours);
}

TEST_F(Paint, ClearingStartsAgainFromTheFilesPixels) {
    dm()->onDrawBegan(kAt + Vec2(20, 45));
    for (float x = 20; x <= 100; x += 10) step({x, 45}, 10);
    dm()->onDrawEnd();
    ASSERT_TRUE(hasPattern(painted(), 60, 45));
    dm()->clearDrawImage(plain);
    sprite->setTexture(plain);  // the hall shows the file again
    for (int x = 0; x < kW; ++x) ASSERT_FALSE(hasPattern(painted(), x, 45)) << x;
    dm()->onDrawBegan(kAt + Vec2(100, 20));
    step({100, 20}, 6, false);
    Image* img = painted();
    EXPECT_TRUE(hasPattern(img, 100, 20));
    EXPECT_FALSE(hasPattern(img, 60, 45)) << "the old stroke is gone";
    dm()->onDrawEnd();
    EXPECT_TRUE(showsPattern(100, 20));
    EXPECT_FALSE(showsPattern(60, 45));
    // The file's own texture was never painted on.
    Sprite* fresh = Sprite::create(plain);
    EXPECT_EQ(fresh->getTexture()->getImage()->getPixel(100, kH - 1 - 20).r, kPlain.r);
}

TEST_F(Paint, NoSpriteOrAMissingPictureIsLeftAlone) {
    dm()->drawImage(nullptr, kAt, plain, pattern, DRAWTYPE_COPY, 10, true);
    EXPECT_EQ(dm()->getDrawLockNum(), 0);
    AssetLog::getInstance().clear();
    dm()->onDrawBegan(kAt + Vec2(20, 20));
    for (int i = 0; i < 4; ++i) dm()->drawImage(sprite, kAt + Vec2(20, 20), "nowhere.png", pattern, DRAWTYPE_COPY, 10, true);
    dm()->onDrawEnd();
    EXPECT_EQ(dm()->getInitImageIcon("nowhere.png")->getDataLen(), 0u);
    for (int i = 0; i < 4; ++i) dm()->drawImage(sprite, kAt + Vec2(20, 20), plain, "nowhere.png", DRAWTYPE_COPY, 10, true);
    dm()->onDrawEnd();
    EXPECT_FALSE(hasPattern(painted(), 20, 20));
    EXPECT_FALSE(showsPattern(20, 20));
}

// On a big screen the pictures come from the 2x set: two pixels to a point.
// The brush covers the same part of the sprite, and the sprite keeps its size.
class Paint2x : public Paint {
protected:
    void SetUp() override {
        before = TextureCache::getInstance().getPictureScale();
        TextureCache::getInstance().setPictureScale(2);
        twice = true;
        Paint::SetUp();
    }
    void TearDown() override {
        TextureCache::getInstance().setPictureScale(before);
        Paint::TearDown();
    }
    bool patternAtPixel(int x, int row) {
        const Color4B c = painted()->getPixel(x, row), want = patternAt(x, row);
        return c.r == want.r && c.g == want.g && c.b == want.b;
    }
    int before = 1;
};

TEST_F(Paint2x, TheBrushCoversTheSamePointsWithTwiceThePixels) {
    ASSERT_EQ(sprite->getContentSize(), Size(kW, kH));
    ASSERT_EQ(painted()->getWidth(), kW * 2);
    dm()->onDrawBegan(kAt + Vec2(60.5f, 45.5f));
    for (int i = 0; i < 3; ++i) step({60.5f, 45.5f}, 20);
    // The point (60.5, 45.5) is pixel (121, 91) from the lower left: row 88.
    const int row = kH * 2 - 1 - 91;
    EXPECT_TRUE(patternAtPixel(81, row)) << "the band, 40 pixels left";
    EXPECT_FALSE(patternAtPixel(80, row));
    EXPECT_TRUE(patternAtPixel(121, row - 39)) << "the circle, 39 pixels up";
    EXPECT_FALSE(patternAtPixel(121, row - 40));
    EXPECT_TRUE(patternAtPixel(81, row - 10)) << "the band, 21 pixels high";
    EXPECT_FALSE(patternAtPixel(81, row - 11));
    EXPECT_EQ(sprite->getTexture()->getImage(), painted());
    EXPECT_EQ(sprite->getContentSize(), Size(kW, kH)) << "the painted picture keeps the sprite's size";
    // On screen: the pattern where the brush went, sand elsewhere.
    Image* frame = frameImage();
    auto shown = [&](int x, int y) {
        return frame->getPixel(static_cast<int>(kAt.x) + x, frame->getHeight() - 1 - static_cast<int>(kAt.y) - y);
    };
    EXPECT_EQ(shown(60, 45).b, 90);
    EXPECT_EQ(shown(60, 70).b, kPlain.b);
}

TEST_F(Paint, AGiraffeSpotPaintedForTheEye) {
    // Not a check: a look at a painted stroke (MENAGERIE_SHOTS).
    sprite->setScale(3);
    dm()->onDrawBegan(kAt + Vec2(15, 20) * 3);
    for (int i = 0; i <= 30; ++i) {
        const float t = i / 30.0f;
        step(Vec2(15 + 90 * t, 45 + 30 * std::sin(t * 6.3f)) * 3, 12);
    }
    dm()->onDrawEnd();
    shot("paint_stroke");
    EXPECT_TRUE(hasPattern(painted(), 60, 45));
}

}  // namespace

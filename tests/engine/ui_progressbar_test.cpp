/*
 * Checks a progress bar through the draw calls it records, without reading pixels. The fixture
 * places one 200 x 20 bar in a scene; a test changes its properties, calls record() and inspects
 * the resulting quads. Covered are the clamping of the percentage, the cut of the picture and its
 * texture coordinates, the node's colour and scale, and a missing picture.
 */
#include "UiFixture.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;
using enginetest::UiFixture;

namespace {

class ProgressBarTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        bar = ProgressBar::createWithTexture(solidTexture(200, 20, {140, 211, 95, 255}));
        bar->setPosition(300, 400);  // centred there: spans x 200..400
        scene->addChild(bar);
    }
    ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, DrawsTheLeftPartOfThePictureInProportion) {
    struct Case {
        float set, kept, width;
    };
    // Width is the kept percentage of 200: 37 gives 74 and 12.5 gives 25. Values outside 0..100
    // are clamped, so -5 draws nothing and 150 draws the full 200.
    for (const Case& c : {Case{0, 0, 0}, Case{37, 37, 74}, Case{100, 100, 200}, Case{-5, 0, 0},
                          Case{150, 100, 200}, Case{12.5f, 12.5f, 25}}) {
        SCOPED_TRACE(c.set);
        bar->setPercentage(c.set);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.kept);
        auto& rec = record();
        if (c.width == 0) {
            EXPECT_TRUE(rec.draws.empty());
            continue;
        }
        ASSERT_EQ(rec.draws.size(), 1u);
        const auto& d = rec.draws[0];
        EXPECT_EQ(d.texture, bar->getTexture());
        EXPECT_FLOAT_EQ(d.minX(), 200) << "always from the left edge";
        EXPECT_FLOAT_EQ(d.width(), c.width);
        EXPECT_FLOAT_EQ(d.height(), 20);
        // The picture is cut, not squeezed.
        EXPECT_FLOAT_EQ(d.maxU(), c.kept / 100);
    }
}

TEST_F(ProgressBarTest, TakesItsSizeFromThePictureAndFollowsTheNode) {
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    EXPECT_EQ(bar->getClassName(), std::string("ProgressBar"));
    bar->setPercentage(50);
    bar->setOpacity(128);
    bar->setColor({255, 0, 0});
    bar->setScale(2);
    auto& rec = record();
    ASSERT_EQ(rec.draws.size(), 1u);
    // Scaled by 2 about its centre at 300, the whole bar would span 100..500; half of that is 200
    // wide, starting at 100.
    EXPECT_FLOAT_EQ(rec.draws[0].minX(), 100);
    EXPECT_FLOAT_EQ(rec.draws[0].width(), 200);
    EXPECT_EQ(rec.draws[0].vertices[0].color, (Color4B{255, 0, 0, 128}));
}

TEST_F(ProgressBarTest, AMissingPictureIsLoggedAndDrawsNothing) {
    ProgressBar* broken = ProgressBar::create("no/such/bar.png", 50);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 1u);
    EXPECT_EQ(broken->getContentSize(), Size::ZERO);
    // The fixture's own bar must go first, or its draw would hide the result.
    scene->removeAllChildren();
    scene->addChild(broken);
    EXPECT_TRUE(record().draws.empty());
}

}  // namespace

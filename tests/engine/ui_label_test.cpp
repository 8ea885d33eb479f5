/*
 * Checks how a label turns text into a picture and where that picture is drawn. The tests set
 * properties on a Label and then look at two results: the pixels of its picture in memory, read
 * through inkOf and pixel, and the draw calls that record() captures from the scene. Setters take
 * effect at once, so a size or texture asked for right after a change is already the new one,
 * while record() has to be called again to see it. Glyph sizes depend on the font, so text is
 * mostly measured by ratio, by tolerance or against another measurement.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Label.h"

using namespace engine;
using enginetest::UiFixture;

namespace {

// The inked part of a label's picture: the box around every pixel with at
// least `minAlpha`, in picture pixels (row 0 at the top).
struct Ink {
    // The box starts inverted, so the first inked pixel sets all four sides. If none is found,
    // right stays below left, which is what empty() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    // Right is the last inked column, so one is added to reach its outer edge: columns 2..5 span 2
    // to 6 and have their middle at 4.
    float midX() const { return (left + right + 1) / 2.0f; }
};

// Rows run from fromRow up to but not including toRow, and a negative toRow means the image
// height. Pixels take four bytes with alpha last: in a picture 10 wide, the alpha of (3, 2) is
// byte (2 * 10 + 3) * 4 + 3 = 95.
Ink inkOf(const Image* img, int minAlpha = 128, int fromRow = 0, int toRow = -1) {
    Ink ink;
    if (toRow < 0) toRow = img->getHeight();
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < img->getWidth(); ++x)
            if (img->getData()[(y * img->getWidth() + x) * 4 + 3] >= minAlpha) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class LabelTest : public UiFixture {
protected:
    // The label goes into the scene because record() captures what the scene draws.
    Label* make(const std::string& text, float size = 32) {
        Label* l = Label::create(text, size);
        scene->addChild(l);
        return l;
    }
    static Color4B pixel(const Image* img, int x, int y) {
        // The coordinates are not checked, so callers must stay inside the picture.
        const uint8_t* p = img->getData() + (y * img->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(LabelTest, LoadsTheGameFontAndSizesItselfToTheText) {
    Label* l = make("Hello");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    EXPECT_EQ(l->getClassName(), std::string("Label"));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_NE(l->getTexture(), nullptr);
    Size s = l->getContentSize();
    EXPECT_GT(s.width, 40);
    EXPECT_GT(s.height, 25);
    // Without a box, one picture pixel is one unit of content size.
    EXPECT_EQ(Size(l->getTexture()->getPixelsWide(), l->getTexture()->getPixelsHigh()), s);
    EXPECT_FALSE(inkOf(l->getTexture()->getImage()).empty());
}

TEST_F(LabelTest, SizeFollowsTextAndFontSize) {
    Label* l = make("7");
    Size one = l->getContentSize();
    l->setString("777");
    Size three = l->getContentSize();
    // The factor is below 3 because a string need not be exactly as wide as its letters measured
    // one by one.
    EXPECT_GT(three.width, one.width * 2.5f);
    EXPECT_EQ(three.height, one.height);
    l->setString("777\n777");
    EXPECT_EQ(l->getLines().size(), 2u);
    EXPECT_EQ(l->getContentSize().width, three.width);
    EXPECT_GT(l->getContentSize().height, three.height * 1.8f);
    l->setString("777");
    l->setFontSize(64);
    EXPECT_GT(l->getContentSize().width, three.width * 1.8f);
    EXPECT_GT(l->getContentSize().height, three.height * 1.8f);
    // Empty text drops the picture altogether, so there is no texture to draw and no size left
    // from the old text.
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
    EXPECT_EQ(l->getTexture(), nullptr);
    EXPECT_TRUE(record().draws.empty());
}

TEST_F(LabelTest, RendersAgainOnlyWhenSomethingChanged) {
    Label* l = make("12");
    Texture2D* first = l->getTexture();
    ASSERT_NE(first, nullptr);
    // None of these four calls changes a pixel: the text and text colour are the same as before,
    // and position and tint are applied when drawing. The unchanged pointer shows that the picture
    // was kept.
    l->setString("12");
    l->setTextColor(l->getTextColor());
    l->setPosition(10, 10);
    l->setColor({255, 0, 0});
    EXPECT_EQ(l->getTexture(), first);
    l->setString("13");
    Texture2D* second = l->getTexture();
    EXPECT_NE(second, first);
    l->setTextColor({255, 211, 64, 255});
    EXPECT_NE(l->getTexture(), second);
}

TEST_F(LabelTest, LettersTakeTheTextColourAndTheNodeTintOnTop) {
    Label* l = make("Zoo", 40);
    l->setTextColor({255, 107, 99, 255});
    const Image* img = l->getTexture()->getImage();
    int solid = 0;
    for (int y = 0; y < img->getHeight(); ++y)
        for (int x = 0; x < img->getWidth(); ++x) {
            Color4B c = pixel(img, x, y);
            // The colour of a fully clear pixel cannot be seen, so it is not checked.
            if (c.a == 0) continue;
            // Straight colour everywhere, only the coverage varies.
            EXPECT_EQ(c.r, 255);
            EXPECT_EQ(c.g, 107);
            EXPECT_EQ(c.b, 99);
            // The comparison adds 1 for a fully covered pixel. Requiring more than 50 of them
            // makes sure that the loop really saw letters and did not pass on an empty picture.
            solid += c.a == 255;
        }
    EXPECT_GT(solid, 50);

    l->setColor({128, 255, 255});
    l->setOpacity(200);
    auto& rec = record();
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].texture, l->getTexture());
    // The vertices carry the tint and the opacity. The text colour is already in the pixels and
    // must not appear here, or it would be applied twice.
    EXPECT_EQ(rec.draws[0].vertices[0].color, (Color4B{128, 255, 255, 200}));
}

TEST_F(LabelTest, AnOutlineRingsTheLettersInItsOwnColour) {
    Label* l = make("O", 48);
    Size plain = l->getContentSize();
    l->setTextColor({255, 255, 255, 255});
    l->enableOutline({75, 46, 57, 255}, 3);
    // An outline of 3 adds 3 pixels on each side, so 6 to both width and height.
    EXPECT_EQ(l->getContentSize(), Size(plain.width + 6, plain.height + 6));
    const Image* img = l->getTexture()->getImage();
    // Across the middle row of the "O": ring, letter, ring (both sides of
    // the hole), letter, ring.
    int row = img->getHeight() / 2;
    std::string runs;
    for (int x = 0; x < img->getWidth(); ++x) {
        Color4B c = pixel(img, x, row);
        if (c.a < 250) continue;
        // Soft edges were skipped above; blends of the two colours that are nearly opaque give 0
        // here and are left out too, so only pure letter or outline pixels count.
        char k = c == Color4B{255, 255, 255, 255} ? 'w' : c == Color4B{75, 46, 57, 255} ? 'o' : 0;
        // Repeated kinds are merged into one letter. The clear hole adds nothing, so the ring
        // pixels on both sides of it run together into the middle 'o'.
        if (k && (runs.empty() || runs.back() != k)) runs += k;
    }
    EXPECT_EQ(runs, "owowo");
    l->disableOutline();
    EXPECT_EQ(l->getContentSize(), plain);
}

TEST_F(LabelTest, SitsInItsBoxAsAligned) {
    Label* l = make("Hi", 32);
    Size text = l->getContentSize();
    l->setDimensions(300, 120);
    EXPECT_EQ(l->getContentSize(), Size(300, 120));
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 200);
    // The room left over in the box once the text is placed. World y counts up, so text at the top
    // has its lower edge at h and text at the bottom has it at 0.
    const float w = 300 - text.width, h = 120 - text.height;
    struct Case {
        TextHAlignment ha;
        TextVAlignment va;
        float x, y;  // lower-left of the text in the box
    };
    // Centred text starts on a whole pixel: 225 units of spare width would put it at 112, not
    // 112.5.
    for (const Case& c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP, 0, h},
                          Case{TextHAlignment::CENTER, TextVAlignment::TOP, std::floor(w / 2), h},
                          Case{TextHAlignment::RIGHT, TextVAlignment::TOP, w, h},
                          Case{TextHAlignment::LEFT, TextVAlignment::CENTER, 0, std::floor(h / 2)},
                          Case{TextHAlignment::CENTER, TextVAlignment::CENTER, std::floor(w / 2), std::floor(h / 2)},
                          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, w, 0},
                          Case{TextHAlignment::LEFT, TextVAlignment::BOTTOM, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << int(c.ha) << "/" << int(c.va));
        l->setAlignment(c.ha, c.va);
        auto& rec = record();
        ASSERT_EQ(rec.draws.size(), 1u);
        // One-line text is as wide as it is; where it is drawn is the alignment.
        EXPECT_FLOAT_EQ(rec.draws[0].minX(), 100 + c.x);
        EXPECT_FLOAT_EQ(rec.draws[0].minY(), 200 + c.y);
        EXPECT_FLOAT_EQ(rec.draws[0].height(), text.height);
    }
}

TEST_F(LabelTest, LinesAlignWithinTheBlock) {
    Label* l = make("WWWWWW\nii", 32);
    // A height of 0 leaves the height to the text and fixes only the width.
    l->setDimensions(400, 0);
    EXPECT_EQ(l->getContentSize().width, 400);
    l->setAnchorPoint({0, 0});
    for (TextHAlignment a : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
        SCOPED_TRACE(int(a));
        l->setHorizontalAlignment(a);
        const Image* img = l->getTexture()->getImage();
        // Two lines share the picture, so its lower half holds the short second line, whose place
        // shows the alignment within the block.
        Ink second = inkOf(img, 128, img->getHeight() / 2, img->getHeight());
        ASSERT_FALSE(second.empty());
        float w = static_cast<float>(img->getWidth());
        if (a == TextHAlignment::LEFT) {
            // A few pixels are allowed because a letter's ink need not start at the very edge of
            // its line.
            EXPECT_LT(second.left, 8);
        } else if (a == TextHAlignment::RIGHT) {
            EXPECT_GT(second.right, w - 8);
        } else {
            EXPECT_NEAR(second.midX(), w / 2, 4);
        }
        // And the block as a whole sits the same way in the 400-wide box.
        auto& rec = record();
        ASSERT_EQ(rec.draws.size(), 1u);
        float left = rec.draws[0].minX(), right = rec.draws[0].maxX();
        if (a == TextHAlignment::LEFT) {
            EXPECT_FLOAT_EQ(left, 0);
        } else if (a == TextHAlignment::RIGHT) {
            EXPECT_FLOAT_EQ(right, 400);
        } else {
            // Centring on whole pixels can move the block by half a unit, hence the tolerance.
            EXPECT_NEAR((left + right) / 2, 200, 1);
        }
    }
}

TEST_F(LabelTest, WrapsWordsInsideTheBoxWidth) {
    const std::string text = "The little penguin wants a fish for lunch today";
    Label* l = make(text, 28);
    float oneLine = l->getContentSize().height;
    l->setDimensions(220, 0);
    ASSERT_GT(l->getLines().size(), 2u);
    std::string joined;
    for (const std::string& line : l->getLines()) {
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        // The space at a break belongs to neither line, so putting a single space between the
        // lines must give back the original text, with no word lost or repeated.
        joined += (joined.empty() ? "" : " ") + line;
        // Each line is measured again in a label without a box, which gives its natural width.
        Label* probe = make(line, 28);
        EXPECT_LE(probe->getContentSize().width, 220) << line;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(l->getContentSize().width, 220);
    EXPECT_GT(l->getContentSize().height, oneLine * 2);
    // Every row of the picture stays inside the box.
    Ink ink = inkOf(l->getTexture()->getImage(), 1);
    EXPECT_LE(ink.right, 220);
}

TEST_F(LabelTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    Label* l = make("Hippopotamus", 32);
    l->setDimensions(90, 0);
    std::string joined;
    for (const std::string& line : l->getLines()) {
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    EXPECT_GT(l->getLines().size(), 1u);
    EXPECT_EQ(joined, "Hippopotamus");
    // Letters beyond ASCII are never cut in half.
    l->setString("ÄÖÜÄÖÜÄÖÜÄÖÜ");
    joined.clear();
    for (const std::string& line : l->getLines()) {
        // These letters take two bytes each in UTF-8, so an odd length would mean that a break
        // fell inside a letter.
        EXPECT_EQ(line.size() % 2, 0u) << line;
        joined += line;
    }
    EXPECT_EQ(joined, "ÄÖÜÄÖÜÄÖÜÄÖÜ");
}

TEST_F(LabelTest, AMissingFontIsLoggedAndShowsNothing) {
    Label* l = Label::create("Hello", 32, "fonts/none-such.ttf");
    ASSERT_NE(l, nullptr);
    scene->addChild(l);
    // The count is absolute here, so the test needs a log that is empty when it starts.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 1u);
    EXPECT_EQ(l->getTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
    EXPECT_TRUE(record().draws.empty());
    // A new font path renders the text again, so a label that failed before recovers without being
    // created anew.
    l->setFontPath(Label::kDefaultFont);
    EXPECT_NE(l->getTexture(), nullptr);
}

}  // namespace

namespace {

// Sizes from a file can be anything; a label holds them to what it can draw
// instead of overflowing an int on the way.
TEST_F(LabelTest, AbsurdBoxesAndFontSizesAreHeldToWhatCanBeDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The large finite widths are far beyond the range of an int. NaN compares false with
    // everything, so the checks below also fail if it gets through to the size.
    for (float width : {3e38f, 1e12f, inf, nan, -inf}) {
        Label* l = Label::create("Hello zoo", 32);
        ASSERT_NE(l, nullptr);
        l->setDimensions(width, width);
        EXPECT_LE(l->getContentSize().width, Label::kMaxBox) << width;
        EXPECT_LE(l->getContentSize().height, Label::kMaxBox) << width;
        // A negative or meaningless width must still leave a label with some width, not an empty
        // one.
        EXPECT_GT(l->getContentSize().width, 0) << width;
    }
    // A negative size is raised to at least 1, and sizes too large or not finite end up within the
    // maximum.
    for (float size : {1e30f, inf, nan, -5.0f}) {
        Label* l = Label::create("Hi", size);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(std::isfinite(l->getFontSize())) << size;
        EXPECT_GE(l->getFontSize(), 1) << size;
        EXPECT_LE(l->getFontSize(), Label::kMaxFontSize) << size;
    }
}

}  // namespace

// Widgets drawn off screen and read back. Set MENAGERIE_SHOTS to a folder to
// keep the frames as PNG files.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TableView.h"

namespace engine::testing {
namespace {

constexpr Color4B kSky{143, 216, 248, 255};
constexpr Color4B kInk{75, 46, 57, 255};
constexpr Color4B kCream{255, 242, 217, 255};
constexpr Color4B kGrass{140, 211, 95, 255};
constexpr Color4B kCoral{255, 107, 99, 255};
constexpr Color4B kCoralShade{224, 78, 78, 255};

// The inked area of a frame: every pixel that differs from the background.
struct Box {
    // The starting values are inverted so that the first inked pixel sets all four bounds; while
    // none has been found, maxX stays below minX and empty() holds.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < minX; }
    // The maxima are inclusive, so 1 is added to reach the far edge of the last pixel: columns
    // 140..339 give (140 + 339 + 1) / 2 = 240.
    float midX() const { return (minX + maxX + 1) / 2.0f; }
    float midY() const { return (minY + maxY + 1) / 2.0f; }
};

// Scans the whole frame and returns bounds in world coordinates, with y counted upwards from the
// bottom, so they compare directly with node positions.
Box inkBox(const Image* frame, const Color4B& background) {
    Box b;
    for (int y = 0; y < frame->getHeight(); ++y)
        for (int x = 0; x < frame->getWidth(); ++x) {
            // Image rows count from the top, so y is flipped: in a frame 320 high, world row 0 is
            // image row 319.
            Color4B c = frame->getPixel(x, frame->getHeight() - 1 - y);
            // The tolerance of 8 keeps tiny colour differences from counting as ink.
            if (near(c, background, 8)) continue;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    return b;
}

Texture2D* flatPicture(int w, int h, const Color4B& c) {
    Image* img = Image::create(w, h);
    img->fill(c);
    return Texture2D::createWithImage(img);
}

// A rounded bar with a dark rim, as the game's bars look.
Texture2D* pillTexture(int w, int h, const Color4B& fill) {
    Image* img = Image::create(w, h);
    const float r = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Finds the nearest point on the pill's centre line, which runs from r to w - r. For
            // 260 x 34, r is 17 and the line spans 17..243; between those ends only the vertical
            // distance counts, beyond them the caps become round. The 0.5 samples each pixel at
            // its centre.
            float cx = std::clamp(x + 0.5f, r, w - r);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - r);
            // Pixels outside the outline are skipped and keep whatever Image::create gave them.
            if (d > r) continue;
            // The outermost 3 pixels form the rim: with r at 17, distances above 14 are ink and
            // the rest is fill.
            img->setPixel(x, y, d > r - 3 ? kInk : fill);
        }
    return Texture2D::createWithImage(img);
}

class UiDraw : public RenderFixture {
protected:
    static constexpr int kFrameW = 480, kFrameH = 320;

    void SetUp() override {
        RenderFixture::SetUp();
        // A bigger frame than the sprite tests use: text needs room.
        renderer.reset();
        // The window is resized after the old renderer is dropped and before the new one is
        // created, so the new one starts at the final size.
        SDL_SetWindowSize(window, kFrameW, kFrameH);
        renderer = SdlRenderer::create(window, kFrameW, kFrameH);
        ASSERT_NE(renderer, nullptr);
        // The director gets a plain pointer while the fixture keeps ownership; it has to be set
        // again because the base SetUp's renderer no longer exists.
        Director::getInstance()->setRenderer(renderer.get());
        Director::getInstance()->setWinSize(Size(kFrameW, kFrameH));
        FileUtils::getInstance().setAssetRoot(MENAGERIE_TEST_ASSETS);
        // Clearing the log here means a failure count read in a test covers only what that test
        // loaded.
        AssetLog::getInstance().clear();
        root = Node::create();
        root->setContentSize({kFrameW, kFrameH});
    }
    void TearDown() override {
        // FileUtils is a shared instance, so the asset root is put back for tests that run later
        // in the same process.
        FileUtils::getInstance().setAssetRoot(".");
        RenderFixture::TearDown();
    }
    // Draws the tree under root; what a test wants to see must be added there first.
    Image* frame(const Color4B& background = kSky) { return drawFrame(root, background); }
    void shot(Image* img, const std::string& name) {
        if (const char* dir = std::getenv("MENAGERIE_SHOTS")) img->saveToFile(std::string(dir) + "/" + name + ".png");
    }
    Node* root = nullptr;
};

TEST_F(UiDraw, LabelSitsInItsBoxAsAligned) {
    // A 300x120 box with its lower-left corner at (90, 100).
    Label* label = Label::create("Yum!", 40);
    label->setTextColor(kCream);
    label->enableOutline(kInk, 3);
    label->setDimensions(300, 120);
    label->setAnchorPoint({0, 0});
    label->setPosition(90, 100);
    root->addChild(label);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        const char* name;
    };
    // Three pairings are enough to use each horizontal and each vertical alignment once.
    for (const Case& c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP, "label_left_top"},
                          Case{TextHAlignment::CENTER, TextVAlignment::CENTER, "label_centre"},
                          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, "label_right_bottom"}}) {
        SCOPED_TRACE(c.name);
        label->setAlignment(c.h, c.v);
        Image* img = frame();
        shot(img, c.name);
        Box ink = inkBox(img, kSky);
        ASSERT_FALSE(ink.empty());
        // Inside the box, hugging the aligned sides.
        EXPECT_GE(ink.minX, 90);
        EXPECT_LE(ink.maxX, 390);
        EXPECT_GE(ink.minY, 100);
        EXPECT_LE(ink.maxY, 220);
        switch (c.h) {
            // The box spans x 90..390, so the ink may start at most 4 pixels from the left side or
            // end at most 6 short of the right; the centred case aims at 90 + 150 = 240.
            case TextHAlignment::LEFT: EXPECT_LE(ink.minX, 94); break;
            case TextHAlignment::RIGHT: EXPECT_GE(ink.maxX, 384); break;
            case TextHAlignment::CENTER: EXPECT_NEAR(ink.midX(), 240, 3); break;
        }
        // The font's line box has room above and below the letters.
        switch (c.v) {
            // The box spans y 100..220. Top and bottom allow 15 pixels of slack, and the centre,
            // 100 + 60 = 160, allows 8.
            case TextVAlignment::TOP: EXPECT_GE(ink.maxY, 205); break;
            case TextVAlignment::BOTTOM: EXPECT_LE(ink.minY, 115); break;
            case TextVAlignment::CENTER: EXPECT_NEAR(ink.midY(), 160, 8); break;
        }
    }
}

TEST_F(UiDraw, LabelLettersAreTheirColourTintedByTheNode) {
    Label* label = Label::create("I", 96);
    label->setTextColor({255, 255, 255, 255});
    label->setPosition(240, 160);
    root->addChild(label);
    // The middle of the thick upright stroke of the "I".
    Image* img = frame();
    Box ink = inkBox(img, kSky);
    ASSERT_FALSE(ink.empty());
    // The sample point is taken once from the white frame and reused after tinting, since a tint
    // changes the colour but not the letter's place.
    int x = static_cast<int>(ink.midX()), y = static_cast<int>(ink.midY());
    EXPECT_TRUE(near(worldPixel(img, x, y), {255, 255, 255, 255}));
    label->setColor({255, 211, 64});
    img = frame();
    shot(img, "label_tinted");
    // White letters multiplied by the node's colour give exactly that colour, which makes the
    // expected value easy to state.
    EXPECT_TRUE(near(worldPixel(img, x, y), {255, 211, 64, 255}));
    label->setOpacity(0);
    EXPECT_TRUE(inkBox(frame(), kSky).empty());
}

TEST_F(UiDraw, ProgressBarShowsExactlyItsShareOfThePicture) {
    // 200 wide, lower-left corner at (140, 150): a flat picture, so every
    // drawn column is the bar's colour.
    ProgressBar* bar = ProgressBar::createWithTexture(flatTexture(200, 20, kGrass));
    bar->setAnchorPoint({0, 0});
    bar->setPosition(140, 150);
    root->addChild(bar);
    struct Case {
        float percent;
        int lastColumn;  // -1: nothing drawn
    };
    // At 37 percent, 74 of the 200 columns are drawn, 140 to 213; at 100 percent the last column
    // is 140 + 200 - 1 = 339.
    for (const Case& c : {Case{0, -1}, Case{37, 140 + 74 - 1}, Case{100, 339}}) {
        SCOPED_TRACE(c.percent);
        bar->setPercentage(c.percent);
        Image* img = frame();
        Box ink = inkBox(img, kSky);
        if (c.lastColumn < 0) {
            EXPECT_TRUE(ink.empty());
            continue;
        }
        EXPECT_EQ(ink.minX, 140);
        EXPECT_EQ(ink.maxX, c.lastColumn);
        EXPECT_EQ(ink.minY, 150);
        EXPECT_EQ(ink.maxY, 169);
        // Sampling the last drawn column and its right neighbour pins the cut to a single pixel.
        EXPECT_TRUE(near(worldPixel(img, c.lastColumn, 160), kGrass));
        EXPECT_TRUE(near(worldPixel(img, c.lastColumn + 1, 160), kSky));
    }
}

TEST_F(UiDraw, PressedButtonShowsItsPressedPicture) {
    auto* item = MenuItemImage::createWithNodes(Sprite::createWithTexture(flatTexture(80, 40, kCoral)),
                                                Sprite::createWithTexture(flatTexture(80, 40, kCoralShade)),
                                                nullptr, nullptr);
    item->setPosition(240, 160);
    Menu* menu = Menu::create(item);
    root->addChild(menu);
    EXPECT_TRUE(near(worldPixel(frame(), 240, 160), kCoral));
    // The state is set directly, without a touch, so this covers only the choice of picture.
    item->selected();
    EXPECT_TRUE(near(worldPixel(frame(), 240, 160), kCoralShade));
    item->unselected();
    item->setEnabled(false);  // no disabled picture: the normal one stays
    EXPECT_TRUE(near(worldPixel(frame(), 240, 160), kCoral));
}

// Rows of alternating colours, each wider than the view, to see the clip.
class Stripes : public TableViewDataSource {
public:
    // Eight rows of 40 make 320 of content, far more than the 100 high view in the test below, so
    // the clip is also tested vertically.
    int numberOfCellsInTableView(TableView*) override { return 8; }
    Size tableCellSizeForIndex(TableView*, int) override { return {200, 40}; }
    TableViewCell* tableCellAtIndex(TableView*, int idx) override {
        auto* cell = TableViewCell::create();
        // Even rows are cream and odd rows green, so a sampled colour tells neighbouring rows
        // apart.
        auto* band = Sprite::createWithTexture(flatPicture(400, 40, idx % 2 ? kGrass : kCream));
        band->setAnchorPoint({0, 0});
        // The band is 400 wide in a 200 wide cell; starting at -100 it sticks out 100 on both
        // sides, which only clipping can hide.
        band->setPosition(-100, 0);
        cell->addChild(band);
        return cell;
    }
};

TEST_F(UiDraw, TableViewDrawsOnlyInsideItsView) {
    Stripes stripes;
    TableView* table = TableView::create(&stripes, {200, 100});
    table->setPosition(140, 110);  // spans x 140..339, y 110..209
    root->addChild(table);
    table->reloadData();
    Image* img = frame();
    shot(img, "table_clip");
    Box ink = inkBox(img, kSky);
    EXPECT_EQ(ink.minX, 140);
    EXPECT_EQ(ink.maxX, 339);
    EXPECT_EQ(ink.minY, 110);
    EXPECT_EQ(ink.maxY, 209);
    // Row 0 at the top, row 1 under it, the third row cut in half.
    EXPECT_TRUE(near(worldPixel(img, 240, 190), kCream));
    EXPECT_TRUE(near(worldPixel(img, 240, 150), kGrass));
    EXPECT_TRUE(near(worldPixel(img, 240, 115), kCream));
    // Offset 0 puts the content's bottom on the view's bottom: row 7 covers y 110..150, row 6
    // covers 150..190, and row 5 starts at 190 and is cut at 210.
    table->setContentOffset({0, 0});  // the last rows
    img = frame();
    EXPECT_TRUE(near(worldPixel(img, 240, 130), kGrass)) << "row 7 at the bottom";
    EXPECT_TRUE(near(worldPixel(img, 240, 170), kCream)) << "row 6 above it";
    EXPECT_TRUE(near(worldPixel(img, 240, 205), kGrass)) << "the lower part of row 5";
    // Row 5 would reach up to 230 if it were not clipped, so sky at 215 proves the cut at the top.
    EXPECT_TRUE(near(worldPixel(img, 240, 215), kSky));
}

// The widgets together, the way a hall shows them; mostly for the eye.
TEST_F(UiDraw, AFeedingPanel) {
    Label* title = Label::create("Feed the penguin!", 36);
    title->setTextColor(kCream);
    title->enableOutline(kInk, 3);
    title->setPosition(240, 280);
    root->addChild(title);

    ProgressBar* back = ProgressBar::createWithTexture(pillTexture(260, 34, {255, 255, 255, 255}), 100);
    back->setPosition(240, 215);
    ProgressBar* bar = ProgressBar::createWithTexture(pillTexture(260, 34, kGrass), 66.7f);
    bar->setPosition(240, 215);
    // The full white bar goes in first so that the green one, of the same size and at the same
    // place, is drawn over it.
    root->addChild(back);
    root->addChild(bar);

    Label* count = Label::create("2 of 3 fish", 22);
    count->setTextColor(kInk);
    count->setPosition(240, 175);
    root->addChild(count);

    Label* note = Label::create("Drag the fish from the tray onto the hungry penguin to fill its bar.", 20);
    note->setDimensions(300, 0);
    note->setHorizontalAlignment(TextHAlignment::CENTER);
    note->setTextColor(kCream);
    note->enableOutline(kInk, 2);
    note->setPosition(240, 115);
    root->addChild(note);

    auto* normal = Sprite::createWithTexture(pillTexture(120, 44, kCoral));
    auto* go = MenuItemImage::createWithNodes(normal, nullptr, nullptr, nullptr);
    Label* goText = Label::create("Go!", 24);
    goText->setTextColor(kCream);
    goText->enableOutline(kInk, 2);
    // The text is a child of the button, so this is in the button's own 120 x 44 space: centred
    // across and one unit above the middle.
    goText->setPosition(60, 23);
    go->addChild(goText);
    go->setPosition(240, 40);
    root->addChild(Menu::create(go));

    Image* img = frame();
    shot(img, "feeding_panel");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    // Two thirds of the bar is green, the rest white.
    EXPECT_TRUE(near(worldPixel(img, 240 - 130 + 150, 215), kGrass));
    EXPECT_TRUE(near(worldPixel(img, 240 - 130 + 200, 215), {255, 255, 255, 255}));
    // The button spans x 180..300; x 200 is past the rim on the left and should be clear of the
    // centred text.
    EXPECT_TRUE(near(worldPixel(img, 200, 40), kCoral));
}

}  // namespace
}  // namespace engine::testing

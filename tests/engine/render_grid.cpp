// The tiled grid and the loading cover's tile fade-out, drawn off screen.
#include "RenderFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/render/FadeOutTRTiles.h"
#include "engine/render/NodeGrid.h"
#include "engine/render/Sprite.h"
#include "engine/render/TiledGrid.h"

namespace engine::testing {
namespace {

// Draws a picture through a grid of tiles and checks the pixels, first with tile scales set by
// hand and then with the fade-out action driving them. The fixture puts a cover sprite under the
// grid node, in a running scene, and gives each position its own colour. Tests attach a grid or
// start the fade, advance the Director by hand, then read a frame back. Counting the painted
// pixels inside a tile shows how far it has shrunk, since whatever it uncovers is black.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr int kGrid = 8;
// The frame must divide evenly by kGrid, or the pixel counts would not match the tiles. Here a
// tile is 16 by 12, 192 pixels when whole.
constexpr int kTileW = RenderFixture::kW / kGrid, kTileH = RenderFixture::kH / kGrid;

class GridTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scene = Scene::create();
        grid = NodeGrid::create();
        scene->addChild(grid);
        // Red grows with world x and green with world y, so a misplaced tile
        // shows.
        Image* img = Image::create(kW, kH);
        // Image rows run downwards, so kH - 1 - y turns a row into world y. Doubling still fits a
        // byte: the largest red is 127 * 2 = 254. Blue stays at 200, so even the corner where red
        // and green are 0 differs from the background.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                img->setPixel(x, y, Color4B(static_cast<uint8_t>(x * 2), static_cast<uint8_t>((kH - 1 - y) * 2), 200, 255));
        Sprite* cover = Sprite::createWithTexture(Texture2D::createWithImage(img));
        cover->setPosition(kW / 2.0f, kH / 2.0f);
        grid->addChild(cover);
        Director::getInstance()->runWithScene(scene);
    }

    Image* frame() { return drawFrame(scene); }

    // Painted pixels within tile (col, row), row from the bottom.
    int paintedInTile(const Image* f, int col, int row) {
        int n = 0;
        for (int y = row * kTileH; y < (row + 1) * kTileH; ++y)
            for (int x = col * kTileW; x < (col + 1) * kTileW; ++x)
                if (const Color4B c = worldPixel(f, x, y); c.r > 4 || c.g > 4 || c.b > 4) ++n;
        return n;
    }

    void startFade() {
        // The fade lasts 1.5 s, so a tick of 0.75 in a test is its midpoint.
        grid->runAction(FadeOutTRTiles::create(1.5f, Size(kGrid, kGrid)));
        Director::getInstance()->tick(0);  // actions start on the next frame
    }

    Scene* scene = nullptr;
    NodeGrid* grid = nullptr;
};

// Stops at the first difference, so one misplaced tile gives one position and not thousands. The
// loops take their bounds from a; both frames are expected to have the same size.
bool sameFrames(const Image* a, const Image* b, int tol) {
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x)
            if (!near(a->getPixel(x, y), b->getPixel(x, y), tol)) {
                ADD_FAILURE() << "first difference at " << x << "," << y << ": "
                              << near(a->getPixel(x, y), b->getPixel(x, y), tol).message();
                return false;
            }
    return true;
}

TEST_F(GridTest, WithoutAGridChildrenDrawAsUsual) {
    RefPtr<Image> plain(frame());
    // Red is twice world x and green twice world y, so (10, 20) must read 20, 40.
    EXPECT_TRUE(near(worldPixel(plain.get(), 10, 20), Color4B(20, 40, 200, 255)));
    EXPECT_TRUE(near(worldPixel(plain.get(), 100, 80), Color4B(200, 160, 200, 255)));
}

TEST_F(GridTest, WholeGridShowsThePictureUnchanged) {
    RefPtr<Image> plain(frame());
    grid->setGrid(TiledGrid::create(kGrid, kGrid));
    RefPtr<Image> tiled(frame());
    // Drawing through tiles may round colours a little, hence a tolerance of 2; with the grid
    // taken off again the frame must match exactly.
    EXPECT_TRUE(sameFrames(plain.get(), tiled.get(), 2));
    grid->setGrid(nullptr);
    EXPECT_TRUE(sameFrames(plain.get(), frame(), 0));
}

TEST_F(GridTest, ShrunkTileShrinksAboutItsCentre) {
    RefPtr<TiledGrid> tiles(TiledGrid::create(kGrid, kGrid));
    // Half scale applies to both width and height, leaving 8 by 6 = 48 of the 192 pixels, a
    // quarter. A scale of 0 must leave none.
    tiles->setTileScale(2, 5, 0.5f);
    tiles->setTileScale(6, 1, 0);
    grid->setGrid(tiles.get());
    Image* f = frame();
    // Tile (2, 5) spans x 32..47, y 60..71; half of it is x 36..43, y 63..68.
    EXPECT_EQ(paintedInTile(f, 2, 5), kTileW * kTileH / 4);
    EXPECT_TRUE(near(worldPixel(f, 40, 66), Color4B(80, 132, 200, 255), 3)) << "the middle keeps its own pixels";
    // This point and the next lie inside the tile near opposite corners but outside its shrunken
    // half, so a tile shrinking towards a corner would be caught.
    EXPECT_TRUE(near(worldPixel(f, 33, 61), kBlack));
    EXPECT_TRUE(near(worldPixel(f, 46, 70), kBlack));
    EXPECT_EQ(paintedInTile(f, 6, 1), 0);
    // A neighbour with no scale set stays whole.
    EXPECT_EQ(paintedInTile(f, 3, 5), kTileW * kTileH);
}

// At time zero the action has already attached its grid, yet the picture must not jump.
TEST_F(GridTest, FadeStartsFullyVisible) {
    RefPtr<Image> plain(frame());
    startFade();
    EXPECT_NE(grid->getGrid(), nullptr);
    EXPECT_TRUE(sameFrames(plain.get(), frame(), 2));
}

TEST_F(GridTest, FadeTakesTopRightTilesFirst) {
    startFade();
    Director::getInstance()->tick(0.75);  // half way
    Image* f = frame();
    EXPECT_EQ(paintedInTile(f, kGrid - 1, kGrid - 1), 0) << "top-right gone";
    EXPECT_EQ(paintedInTile(f, 0, 0), kTileW * kTileH) << "bottom-left whole";
    // Along the diagonal from the top-right, each tile keeps at least as much
    // as the one before it, and something in between is part-way.
    int previous = -1;
    bool partial = false;
    for (int k = kGrid - 1; k >= 0; --k) {
        int n = paintedInTile(f, k, k);
        EXPECT_GE(n, previous) << "tile " << k;
        partial = partial || (n > 0 && n < kTileW * kTileH);
        previous = n;
    }
    EXPECT_TRUE(partial);
    // Tiles at the same distance from the corner go together.
    EXPECT_EQ(paintedInTile(f, 2, 5), paintedInTile(f, 5, 2));
}

TEST_F(GridTest, EveryTileOnlyShrinksAsTheFadeGoesOn) {
    startFade();
    // One count for each tile, row by row from the bottom, starting at a whole tile. Ten steps of
    // 0.15 s cover the entire fade. Equal counts are allowed because a tile may still be waiting
    // its turn or be gone already.
    std::vector<int> last(kGrid * kGrid, kTileW * kTileH);
    for (int step = 0; step < 10; ++step) {
        Director::getInstance()->tick(0.15);
        Image* f = frame();
        for (int row = 0; row < kGrid; ++row)
            for (int col = 0; col < kGrid; ++col) {
                int n = paintedInTile(f, col, row);
                EXPECT_LE(n, last[row * kGrid + col]) << "tile " << col << "," << row << " step " << step;
                last[row * kGrid + col] = n;
            }
    }
}

TEST_F(GridTest, FadeEndsWithNothingVisible) {
    startFade();
    Director::getInstance()->tick(1.5);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    Image* f = frame();
    // ASSERT ends the test at the first pixel still painted, which spares a report for each of the
    // others.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_TRUE(near(worldPixel(f, x, y), kBlack)) << x << "," << y;
}

TEST_F(GridTest, TileScaleFollowsTheDiagonal) {
    struct Case {
        int col, row;
        float t, want;
    };
    // The order depends on col + row: 14 at the top-right, 7 for (0, 7) and (7, 0), 0 at the
    // bottom-left. At half time these give scales of 0, 0.5 and 1, and the last tile is still at
    // 0.3 when t is 0.9.
    const Case cases[] = {
        {7, 7, 0, 1},   {0, 0, 0, 1},   {7, 7, 1, 0},   {0, 0, 1, 0},  {7, 7, 0.5f, 0},
        {0, 0, 0.5f, 1}, {0, 7, 0.5f, 0.5f}, {7, 0, 0.5f, 0.5f}, {0, 0, 0.9f, 0.3f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FadeOutTRTiles::tileScale(c.col, c.row, 8, 8, c.t), c.want, 1e-5)
            << c.col << "," << c.row << " at " << c.t;
}

// A node that cannot hold a grid must still let the action finish and be removed; a grid size with
// a zero side makes no action.
TEST_F(GridTest, FadeOnAPlainNodeDoesNothingHarmful) {
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(FadeOutTRTiles::create(1.0f, Size(4, 4)));
    Director::getInstance()->tick(0);
    Director::getInstance()->tick(1.0);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(FadeOutTRTiles::create(1.0f, Size(0, 4)), nullptr);
}

}  // namespace
}  // namespace engine::testing

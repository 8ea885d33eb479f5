// The authoring tools draw what the game would show.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the command through the shell with its output dropped and gives its exit code. A command
// ended by a signal gives -1, which equals none of the codes expected below.
int run(const std::string& cmd) {
    int st = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string scratch(const std::string& name) {
    // The process id keeps test processes running side by side from writing the same file.
    return (fs::temp_directory_path() / ("menagerie-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Allows nearly black pixels and ignores alpha.
bool dark(const Color4B& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

TEST(LayoutTools, PreviewFitsTheLayoutToTheWindowWithBarsAtTheSides) {
    std::string out = scratch("preview.png");
    ASSERT_EQ(run(std::string(MENAGERIE_PREVIEW_LAYOUT) + " sample/arctic_sample.csb --frame 30 --window 1280x720 " + out), 0);
    Image* img = Image::createWithFile(out);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 1280);
    EXPECT_EQ(img->getHeight(), 720);
    // A 1024x768 screen fitted to 1280x720 spans x 160..1120 and the full height.
    EXPECT_TRUE(dark(img->getPixel(80, 360)));
    // The scale is the smaller of 1280/1024 = 1.25 and 720/768 = 0.9375. The screen becomes 1024 *
    // 0.9375 = 960 wide, which leaves (1280 - 960) / 2 = 160 for each bar.
    EXPECT_TRUE(dark(img->getPixel(1200, 360)));
    EXPECT_FALSE(dark(img->getPixel(170, 5)));
    EXPECT_FALSE(dark(img->getPixel(1110, 715)));
    EXPECT_FALSE(dark(img->getPixel(640, 360)));
    // No game loop runs here to empty the pool, so the image is let go by hand; img must not be
    // used after this.
    engine::AutoreleasePool::getInstance().drain();
    fs::remove(out);
}

TEST(LayoutTools, PreviewRefusesWhatItCannotDraw) {
    std::string out = scratch("none.png");
    // A layout that cannot be loaded gives 1; a faulty command line, such as a window without a
    // height or no output path, gives 2.
    EXPECT_EQ(run(std::string(MENAGERIE_PREVIEW_LAYOUT) + " nowhere.csb " + out), 1);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(run(std::string(MENAGERIE_PREVIEW_LAYOUT) + " sample/arctic_sample.csb --window 12 " + out), 2);
    EXPECT_EQ(run(std::string(MENAGERIE_PREVIEW_LAYOUT) + " sample/arctic_sample.csb"), 2);
}

TEST(LayoutTools, ContactSheetLaysOutEveryPictureOfAFolder) {
    std::string out = scratch("sheet.png");
    ASSERT_EQ(run(std::string(MENAGERIE_CONTACT_SHEET) + " demo " + out + " --columns 4 --cell 100"), 0);
    Image* img = Image::createWithFile(out);
    ASSERT_NE(img, nullptr);
    const int pictures = static_cast<int>(std::distance(fs::directory_iterator(std::string(MENAGERIE_ASSET_DIR) + "/demo"),
                                                        fs::directory_iterator()));
    // Rounds up, so a part-filled row counts: 7 pictures give (7 + 3) / 4 = 2 rows and a height of
    // 2 * 140 + 12 = 292. Each entry of the folder is counted, so it must hold nothing but
    // pictures.
    const int rows = (pictures + 3) / 4;
    EXPECT_EQ(img->getWidth(), 4 * (100 + 12) + 12);
    EXPECT_EQ(img->getHeight(), rows * (100 + 28 + 12) + 12);
    engine::AutoreleasePool::getInstance().drain();
    fs::remove(out);
    EXPECT_EQ(run(std::string(MENAGERIE_CONTACT_SHEET) + " no-such-folder " + out), 1);
}

}  // namespace

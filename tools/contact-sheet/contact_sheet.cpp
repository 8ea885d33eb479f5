// contact-sheet FOLDER OUT.png [--assets DIR] [--columns N] [--cell PIXELS]
//
// Lays every picture under an asset folder of the installed tree side by
// side on a light checkerboard, each shrunk to fit its cell (never enlarged)
// with its name under it, so a whole folder can be looked over at once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/Label.h"
#include "tools/common/OffscreenFrame.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Height in pixels of the strip under each cell that holds the picture's name.
constexpr int kNameHeight = 28;
constexpr int kGap = 12;

int usage() {
    std::fprintf(stderr, "usage: contact-sheet FOLDER OUT.png [--assets DIR] [--columns N] [--cell PIXELS]\n");
    return 2;
}

// Light squares behind the pictures show where they are see-through.
Sprite* checkerboard(int w, int h) {
    Image* img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division groups the pixels into 16 by 16 squares: x = 0 to 15 gives 0, x =
            // 16 to 31 gives 1, and the parity of the sum alternates along both axes.
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            img->setPixel(x, y, dark ? Color4B{222, 226, 232, 255} : Color4B{246, 247, 250, 255});
        }
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(img));
    // Anchored at its corner, the sheet-sized sprite covers the frame from the origin without
    // being positioned.
    s->setAnchorPoint({0, 0});
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder, out, assets = MENAGERIE_ASSET_DIR;
    int columns = 6, cell = 200;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without its value, fails this test and falls through to the "--"
        // branch, which prints the usage.
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--columns" && i + 1 < argc) {
            columns = std::atoi(argv[++i]);
            // atoi turns text that is not a number into 0, so the lower bound rejects that as
            // well.
            if (columns < 1 || columns > 40) return usage();
        } else if (a == "--cell" && i + 1 < argc) {
            cell = std::atoi(argv[++i]);
            if (cell < 32 || cell > 1024) return usage();
        } else if (a.starts_with("--")) {
            return usage();
        } else if (folder.empty()) {
            folder = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (folder.empty() || out.empty()) return usage();

    std::vector<std::string> pictures;
    std::error_code ec;
    fs::path dir = fs::path(assets) / folder;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && it->path().extension() == ".png")
            pictures.push_back(fs::relative(it->path(), assets).generic_string());
    // A folder that cannot be opened sets ec, the loop above never runs, and the run ends here
    // too.
    if (pictures.empty()) {
        std::fprintf(stderr, "contact-sheet: no pictures under %s\n", dir.c_str());
        return 1;
    }
    // Directory iteration has no defined order; sorting makes the same folder give the same sheet.
    std::sort(pictures.begin(), pictures.end());

    // Fewer pictures than columns make a narrower sheet. The list is not empty here, so cols is at
    // least 1 and can be divided by.
    const int cols = std::min<int>(columns, static_cast<int>(pictures.size()));
    // Rounds up, so a part-filled last row counts: 14 pictures in 6 columns give (14 + 5) / 6 = 3
    // rows.
    const int rows = (static_cast<int>(pictures.size()) + cols - 1) / cols;
    const int cellW = cell + kGap, cellH = cell + kNameHeight + kGap;
    // Each cell carries one gap and the sheet adds one more, so there is a gap at both edges. With
    // 200-pixel cells, 6 columns and 3 rows this gives 6 * 212 + 12 = 1284 by 3 * 240 + 12 = 732.
    const int w = cols * cellW + kGap, h = rows * cellH + kGap;
    auto frame = tools::OffscreenFrame::create(w, h, assets);
    if (!frame) return 1;
    frame->scene()->addChild(checkerboard(w, h));

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        // Rows run from the top of the sheet; the world's y runs up.
        const float left = static_cast<float>(kGap + col * cellW);
        // In that 732-pixel sheet row 0 starts at 492: the name takes 492 to 520, the picture 520
        // to 720, and 12 pixels stay free above.
        const float bottom = static_cast<float>(h - (row + 1) * cellH);
        if (Sprite* s = Sprite::create(pictures[i])) {
            Size sz = s->getContentSize();
            // The 1.0 in the list prevents enlarging, and the inner max keeps an empty size from
            // dividing by zero. A 400x100 picture in a 200 cell gets min(1, 0.5, 2) = 0.5.
            float scale = std::min({1.0f, cell / std::max(1.0f, sz.width), cell / std::max(1.0f, sz.height)});
            s->setScale(scale);
            s->setPosition(left + cell / 2.0f, bottom + kNameHeight + cell / 2.0f);
            frame->scene()->addChild(s);
        }
        std::string name = fs::path(pictures[i]).lexically_relative(folder).generic_string();
        if (Label* l = Label::create(name, 15)) {
            l->setColor({75, 46, 57});
            l->setDimensions(static_cast<float>(cell), 0);
            l->setHorizontalAlignment(TextHAlignment::CENTER);
            l->setPosition(left + cell / 2.0f, bottom + kNameHeight / 2.0f);
            frame->scene()->addChild(l);
        }
    }
    if (!frame->save(out, {255, 255, 255, 255})) return 1;
    std::printf("contact-sheet: %zu pictures from %s -> %s (%dx%d)\n", pictures.size(), folder.c_str(), out.c_str(),
                w, h);
    // The sheet is written even if assets failed; only the exit code tells scripts about it.
    return AssetLog::getInstance().failureCount() == 0 ? 0 : 1;
}

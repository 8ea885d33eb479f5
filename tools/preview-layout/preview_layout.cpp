// preview-layout NAME [--frame N] [--window WxH] [--assets DIR] OUT.png
//
// Draws one layout off screen as the game would show it: loaded through
// ReaderManager, centred and fitted to the window (ALIGN_CENTER, SCALE_FIT;
// portrait layouts through the 680x1024 loader), its timeline looping from
// frame 0 and the game stepped to frame N (default 0) so particles have
// run too. Prints any asset that failed to load; exits 1 when the layout
// itself cannot be loaded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/AssetLog.h"
#include "engine/layout/LayoutReader.h"
#include "game/fx/ReaderManager.h"
#include "tools/common/OffscreenFrame.h"

using namespace engine;

namespace {

int usage() {
    std::fprintf(stderr, "usage: preview-layout NAME [--frame N] [--window WxH] [--assets DIR] OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name, out, assets = MENAGERIE_ASSET_DIR;
    int frame = 0, w = 1024, h = 768;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frame" && i + 1 < argc) {
            char* end = nullptr;
            long f = std::strtol(argv[++i], &end, 10);
            if (*end || f < 0 || f > 100000) return usage();
            frame = static_cast<int>(f);
        } else if (a == "--window" && i + 1 < argc) {
            if (!tools::parseWindowSize(argv[++i], &w, &h)) return usage();
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a.starts_with("--")) {
            return usage();
        } else if (name.empty()) {
            name = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (name.empty() || out.empty()) return usage();

    auto frameOut = tools::OffscreenFrame::create(w, h, assets);
    if (!frameOut) return 1;
    Size design = LayoutReader::getDesignSize(name);
    bool portrait = design.width == 680 && design.height == 1024;
    Node* layout = portrait ? ReaderManager::getActionNodeFromStudio680_1024(name, ALIGN_CENTER, SCALE_FIT, true)
                            : ReaderManager::getActionNodeFromStudio(name, ALIGN_CENTER, SCALE_FIT, true);
    if (!layout) {
        std::fprintf(stderr, "preview-layout: cannot load %s from %s\n", name.c_str(), assets.c_str());
        return 1;
    }
    frameOut->scene()->addChild(layout);
    frameOut->step(frame);
    if (!frameOut->save(out, {0, 0, 0, 255})) return 1;
    const AssetLog& log = AssetLog::getInstance();
    std::printf("preview-layout: %s at frame %d on %dx%d -> %s (%zu asset%s failed)\n", name.c_str(), frame, w, h,
                out.c_str(), log.failureCount(), log.failureCount() == 1 ? "" : "s");
    return 0;
}

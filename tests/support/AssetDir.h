/*
 * While an AssetDir lives, the engine's shared FileUtils looks for assets in a private folder,
 * which write, writePicture and copyIn fill by relative path, making subfolders as needed.
 * Constructor and destructor both purge the layout cache and the asset log, so one test's
 * leftovers don't reach the next. Each instance puts back the root it found, so nested ones must
 * end in reverse order. layoutText makes JSON text that can be passed to write.
 */
#pragma once
// A throw-away asset tree for one test: files are written into a fresh folder
// under /tmp that becomes the asset root, and everything is put back after.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace enginetest {

class AssetDir {
public:
    AssetDir() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // instances within one: the third in process 4242 gets "menagerie-assets-4242-3".
        _root = std::filesystem::temp_directory_path() /
                ("menagerie-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        engine::FileUtils& f = engine::FileUtils::getInstance();
        _oldRoot = f.getAssetRoot();
        f.setAssetRoot(_root.string());
        f.resetSearchPaths();
        engine::LayoutReader::purgeCache();
        engine::AssetLog::getInstance().clear();
    }
    ~AssetDir() {
        // Cached layouts and textures came from this folder, so they are dropped along with it.
        engine::LayoutReader::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils& f = engine::FileUtils::getInstance();
        f.setAssetRoot(_oldRoot);
        f.resetSearchPaths();
        engine::AssetLog::getInstance().clear();
        std::filesystem::remove_all(_root);
    }
    // A copy would delete the folder and restore the root a second time.
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = _root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A PNG of one flat colour.
    void writePicture(const std::string& rel, int w, int h, engine::Color4B c = {255, 255, 255, 255}) const {
        std::filesystem::path p = _root / rel;
        std::filesystem::create_directories(p.parent_path());
        engine::Image* img = engine::Image::create(w, h);
        for (int i = 0; i < w * h; ++i) {
            // Four bytes a pixel, rows unpadded: at width 10, pixel (3, 2) is i = 23, byte 92.
            uint8_t* px = img->getData() + i * 4;
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = c.a;
        }
        img->saveToFile(p.string());
    }
    void copyIn(const std::filesystem::path& from, const std::string& rel) const {
        std::filesystem::path p = _root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(from, p, std::filesystem::copy_options::overwrite_existing);
    }
    const std::filesystem::path& root() const { return _root; }

private:
    std::filesystem::path _root;
    std::string _oldRoot;
};

// A minimal landscape layout around the given root children and timeline.
inline std::string layoutText(const std::string& children, const std::string& timeline = "",
                              const std::string& designSize = "[1024, 768]") {
    // The children are spliced in unchecked, so they must be comma-separated JSON objects; an
    // empty string gives an empty array.
    std::string s = "{\"layout\": 1, \"designSize\": " + designSize + ", \"root\": {\"name\": \"root\", \"children\": [" +
                    children + "]}";
    if (!timeline.empty()) s += ", \"timeline\": " + timeline;
    return s + "}";
}

}  // namespace enginetest

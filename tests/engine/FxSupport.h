/*
 * Gives particle and streak tests an empty asset folder of their own and a renderer that keeps its
 * input for checking. A test writes descriptions and pictures under root, loads them by relative
 * path through FileUtils, and reads the outcome from the recorded calls or from the AssetLog's
 * failure count. SetUp points the global asset root at the folder; TearDown puts the old root back
 * before deleting it.
 */
#pragma once
// Helpers for the particle and streak tests: a renderer that records what it
// is handed, and a temporary asset folder the tests write files into.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace fxtest {

// One drawTriangles call, with its arrays copied. The texture is a bare pointer, so it can be
// followed only while the texture is alive.
struct DrawCall {
    engine::Texture2D* tex;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    engine::BlendMode blend;
};

class RecordingRenderer : public engine::Renderer {
public:
    engine::Size getTargetSize() const override { return {1024, 768}; }
    void clear(const engine::Color4B&) override {}
    void drawTriangles(engine::Texture2D* tex, const engine::Vertex* v, int vc, const int* idx, int ic,
                       engine::BlendMode blend) override {
        // Copies both arrays, since the caller's buffers need not outlive the call.
        calls.push_back({tex, std::vector<engine::Vertex>(v, v + vc), std::vector<int>(idx, idx + ic), blend});
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void pushTarget(engine::RenderTexture*) override {}
    void popTarget() override {}
    void flush() override {}

    std::vector<DrawCall> calls;
};

// An engine fixture whose asset root is a fresh temporary folder.
class FxFixture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would nest folders:
        // Sizes/Fx-Draws/0 becomes Sizes_Fx-Draws_0.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test programs running at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("menagerie-fx-" + std::to_string(::getpid())) / name;
        // Files left by an earlier run under the same process id would otherwise be found by this
        // test.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::FileUtils& f = engine::FileUtils::getInstance();
        oldRoot = f.getAssetRoot();
        f.setAssetRoot(root.string());
        f.resetSearchPaths();
        engine::AssetLog::getInstance().clear();
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setAssetRoot(oldRoot);
        engine::AssetLog::getInstance().clear();
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    void writeFile(const std::string& rel, const std::string& text) {
        std::filesystem::path p = root / rel;
        // Creates the folders in between, as opening a file for writing does not.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A particle description holding the given <key>/<value> lines.
    static std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
               "\n</dict></plist>\n";
    }
    // A small opaque white square saved as a PNG.
    void writePicture(const std::string& rel, int side = 8) {
        std::filesystem::path p = root / rel;
        std::filesystem::create_directories(p.parent_path());
        engine::Image* img = engine::Image::create(side, side);
        uint8_t* px = img->getData();
        // Fills every byte, alpha included, with 255, which makes the picture white and opaque.
        for (std::size_t i = 0; i < img->getDataLen(); ++i) px[i] = 255;
        // A failed ASSERT returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(img->saveToFile(p.string()));
    }
    std::size_t failures() const { return engine::AssetLog::getInstance().failureCount(); }

    std::filesystem::path root;
    std::string oldRoot;
};

}  // namespace fxtest

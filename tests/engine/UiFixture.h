/*
 * Runs widgets against the built assets and records what they draw. A test adds nodes to the scene
 * from EngineFixture, calls record(), and then checks the position, texture coordinates and clip
 * of each Draw. The clip is followed with a stack during rendering, because a draw call does not
 * carry it.
 */
#pragma once
// Widgets need the built asset tree (for the font) and something to draw on.
#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace enginetest {

// Keeps what was drawn instead of drawing it.
class RecordingRenderer : public engine::Renderer {
public:
    // One draw call with helpers for its bounds. They need at least one vertex, because pick()
    // starts from the first.
    struct Draw {
        engine::Texture2D* texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
        engine::Rect clip;  // in force when drawn; the whole target if none
        float minX() const { return pick([](auto& v) { return v.x; }, false); }
        float maxX() const { return pick([](auto& v) { return v.x; }, true); }
        float minY() const { return pick([](auto& v) { return v.y; }, false); }
        float maxY() const { return pick([](auto& v) { return v.y; }, true); }
        float maxU() const { return pick([](auto& v) { return v.u; }, true); }
        float width() const { return maxX() - minX(); }
        float height() const { return maxY() - minY(); }

    private:
        template <class F>
        float pick(F f, bool biggest) const {
            // Starting from a real vertex rather than zero keeps the result right when all values
            // lie on one side of zero: x values 10, 50, 50, 10 give minX 10, maxX 50 and width 40.
            float r = f(vertices.front());
            for (auto& v : vertices) r = biggest ? std::max(r, f(v)) : std::min(r, f(v));
            return r;
        }
    };

    engine::Size getTargetSize() const override { return {1024, 768}; }
    void clear(const engine::Color4B&) override {}
    void drawTriangles(engine::Texture2D* tex, const engine::Vertex* v, int vc, const int* idx, int ic,
                       engine::BlendMode) override {
        // Stores the clip by value, so a later popClip does not change what this draw reports.
        draws.push_back({tex, {v, v + vc}, {idx, idx + ic}, currentClip()});
    }
    void pushClip(const engine::Rect& r) override {
        // This list only grows, so a test can still see the clips after rendering has emptied the
        // stack.
        clips.push_back(r);
        stack.push_back(r);
    }
    // Needs a matching pushClip before it: pop_back on an empty vector is undefined.
    void popClip() override { stack.pop_back(); }
    void pushTarget(engine::RenderTexture*) override {}
    void popTarget() override {}
    void flush() override {}
    // Returns the innermost rectangle just as it was pushed, without intersecting it with the
    // outer ones.
    engine::Rect currentClip() const { return stack.empty() ? engine::Rect(0, 0, 1024, 768) : stack.back(); }

    std::vector<Draw> draws;
    std::vector<engine::Rect> clips;  // every clip pushed, in order
    std::vector<engine::Rect> stack;
};

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setAssetRoot(MENAGERIE_TEST_ASSETS);
        engine::AssetLog::getInstance().clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::FileUtils::getInstance().setAssetRoot(".");
    }
    // Draws the running scene into a fresh recording.
    RecordingRenderer& record() {
        // Every call empties and refills the same object, so figures from an earlier frame must be
        // copied before recording again.
        recorder = RecordingRenderer();
        engine::Director::getInstance()->render(&recorder);
        return recorder;
    }
    // A picture made in code, one flat colour.
    static engine::Texture2D* solidTexture(int w, int h, engine::Color4B c) {
        engine::Image* img = engine::Image::create(w, h);
        uint8_t* p = img->getData();
        // Four bytes per pixel, in the order red, green, blue, alpha; pixel 2 starts at byte 8.
        for (int i = 0; i < w * h; ++i) {
            p[i * 4 + 0] = c.r;
            p[i * 4 + 1] = c.g;
            p[i * 4 + 2] = c.b;
            p[i * 4 + 3] = c.a;
        }
        return engine::Texture2D::createWithImage(img);
    }
    engine::EventDispatcher* input() { return engine::Director::getInstance()->getEventDispatcher(); }

    RecordingRenderer recorder;
};

}  // namespace enginetest

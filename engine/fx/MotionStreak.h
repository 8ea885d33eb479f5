#pragma once
// A ribbon that trails behind the node as it moves: a point is laid down each
// time the node has gone minSeg from the last one, and every point fades out
// over fadeTime. The game moves the streak node itself. The picture's middle
// row is stretched across the stroke.
#include <string>
#include <vector>

#include "engine/base/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

class MotionStreak : public Node {
public:
    // Null (and one asset failure) when the picture is missing.
    static MotionStreak* create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                const std::string& textureName);
    // tex may be null for a flat-coloured ribbon.
    static MotionStreak* create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                Texture2D* tex);
    ~MotionStreak() override;
    bool init(float fadeTime, float minSeg, float strokeWidth, const Color3B& color, Texture2D* tex);
    const char* getClassName() const override { return "MotionStreak"; }

    // Forgets the trail; the next frame starts a new one where the node is.
    void reset();
    void setTexture(Texture2D* tex);
    Texture2D* getTexture() const { return _texture; }
    void setBlendMode(BlendMode b) { _blend = b; }
    BlendMode getBlendMode() const { return _blend; }
    float getFadeTime() const { return _fadeTime; }
    float getMinSeg() const { return _minSeg; }
    float getStrokeWidth() const { return _stroke; }
    void setStrokeWidth(float w) { _stroke = w; }

    struct Point {
        Vec2 pos;  // in the parent's space
        float age = 0;
    };
    // Oldest first.
    const std::vector<Point>& getPoints() const { return _points; }
    std::size_t getPointCount() const { return _points.size(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

private:
    float _fadeTime = 1, _minSeg = 1, _stroke = 10;
    Texture2D* _texture = nullptr;
    BlendMode _blend = BlendMode::Alpha;
    std::vector<Point> _points;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine

/*
 * Turns the node's recent positions into a fading strip of triangles. An update ages the stored
 * points, drops the expired ones and adds the current position when the node has moved far enough;
 * draw() then rebuilds the mesh from those points, two vertices to a point. onEnter() and onExit()
 * switch the updates on and off without clearing the trail. The streak holds its own reference to
 * the texture, taken in setTexture() and given back in the destructor.
 */
#include "engine/fx/MotionStreak.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

MotionStreak* MotionStreak::create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                   const std::string& textureName) {
    // The cache records the failure when the picture is missing.
    Texture2D* tex = TextureCache::getInstance().addImage(textureName);
    if (!tex) return nullptr;
    return create(fadeTime, minSeg, strokeWidth, color, tex);
}

MotionStreak* MotionStreak::create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                   Texture2D* tex) {
    return createAutoreleased<MotionStreak>(fadeTime, minSeg, strokeWidth, color, tex);
}

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

bool MotionStreak::init(float fadeTime, float minSeg, float strokeWidth, const Color3B& color, Texture2D* tex) {
    // The negated test refuses NaN as well as zero and negative times; draw() later divides by
    // this value.
    if (!(fadeTime > 0)) return false;
    _fadeTime = fadeTime;
    _minSeg = std::max(0.0f, minSeg);
    _stroke = strokeWidth;
    setColor(color);
    setTexture(tex);
    return true;
}

void MotionStreak::setTexture(Texture2D* tex) {
    if (tex == _texture) return;
    if (tex) tex->retain();
    if (_texture) _texture->release();
    _texture = tex;
}

void MotionStreak::reset() { _points.clear(); }

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt) {
    if (dt < 0) dt = 0;
    for (Point& p : _points) p.age += dt;
    // Points are appended at age 0 and then age together, so the expired ones form a run at the
    // front.
    auto firstAlive = std::find_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age < _fadeTime; });
    _points.erase(_points.begin(), firstAlive);
    // With a minSeg of 0 the distance test passes even for a node at rest, so a point is added on
    // each update.
    if (_points.empty() || _points.back().pos.distance(_position) >= _minSeg) _points.push_back({_position, 0});
}

void MotionStreak::draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    const std::size_t n = _points.size();
    if (!r || n < 2) return;
    // The points live in the parent's space, so undo our own transform.
    AffineTransform parentWorld = world.concat(getNodeToParentTransform().inverse());
    _vertices.resize(n * 2);
    _indices.clear();
    // Three points make 6 vertices and, for the 2 segments between them, 12 indices.
    _indices.reserve((n - 1) * 6);
    const float half = _stroke * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        // Side direction from the neighbouring points, so joints bend smoothly.
        Vec2 prev = _points[i == 0 ? 0 : i - 1].pos;
        Vec2 next = _points[i + 1 < n ? i + 1 : i].pos;
        Vec2 along = next - prev;
        float len = along.length();
        // This is the direction turned a quarter to the left and scaled to half the stroke.
        // Coinciding neighbours have no direction, so a fixed one is used instead of dividing by
        // zero.
        Vec2 side = len > 0 ? Vec2(-along.y / len, along.x / len) * half : Vec2(0, half);
        Vec2 a = parentWorld.apply(_points[i].pos + side);
        Vec2 b = parentWorld.apply(_points[i].pos - side);
        // Fades with age, and the tail end always reaches zero.
        float life = i == 0 ? 0.0f : std::clamp(1.0f - _points[i].age / _fadeTime, 0.0f, 1.0f);
        // With a fade time of 0.5, an age of 0.125 leaves a life of 0.75, and an opacity of 200
        // becomes 150.
        Color4B c(color.r, color.g, color.b, static_cast<uint8_t>(opacity * life + 0.5f));
        // Across the stroke the picture's middle row, so a round soft blob
        // gives a ribbon with soft edges and no pinched ends.
        _vertices[i * 2] = Vertex{a.x, a.y, c, 0, 0.5f};
        _vertices[i * 2 + 1] = Vertex{b.x, b.y, c, 1, 0.5f};
        if (i + 1 < n) {
            int k = static_cast<int>(i * 2);
            _indices.insert(_indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    r->drawTriangles(_texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                     static_cast<int>(_indices.size()), _blend);
}

}  // namespace engine

#pragma once
// A picture that nodes are drawn into off screen: begin(), visit or draw()
// nodes, end(). It shows itself through its sprite, centred on its position.
#include <string>

#include "engine/base/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool init(int width, int height);
    const char* getClassName() const override { return "RenderTexture"; }

    // Drawing between begin and end goes through the Director's renderer into
    // this texture; world points map 1:1 to its pixels, origin bottom-left.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    // Visits n as if it were a root: identity parent transform, full opacity.
    void draw(Node* n);
    using Node::draw;

    // The pixels, rows from the top, straight alpha (autoreleased).
    Image* newImage();
    bool saveToFile(const std::string& path, bool withAlpha = true);
    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    bool isDrawing() const { return _renderer != nullptr; }

    void visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

private:
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    Renderer* _renderer = nullptr;  // set while drawing into it
};

}  // namespace engine

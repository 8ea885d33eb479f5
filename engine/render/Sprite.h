#pragma once
// A picture on the scene graph. Its content size is its picture's size;
// anchor point (0.5, 0.5).
#include <string>

#include "engine/base/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();                                  // empty sprite, draws nothing
    static Sprite* create(const std::string& pictureName);    // null if the picture is missing
    static Sprite* createWithTexture(Texture2D* tex);
    static Sprite* createWithTexture(Texture2D* tex, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& pictureName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    const char* getClassName() const override { return "Sprite"; }

    // Changing the picture takes the new picture's size. A missing picture
    // leaves the sprite as it was (and is logged once).
    void setTexture(const std::string& pictureName);
    void setTexture(Texture2D* tex);
    Texture2D* getTexture() const;
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    // Part of the texture, in texture pixels (origin top-left).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const;
    void setFlippedX(bool f) { _flipX = f; }
    void setFlippedY(bool f) { _flipY = f; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendMode(BlendMode b) { _blend = b; }
    BlendMode getBlendMode() const { return _blend; }
    // Picture name this sprite was made from ("" for textures made in code).
    const std::string& getPicturePath() const { return _picture; }

    void draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

private:
    void takeFrame(SpriteFrame* frame);

    SpriteFrame* _frame = nullptr;
    std::string _picture;
    bool _flipX = false, _flipY = false;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace engine

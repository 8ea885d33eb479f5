#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// A rectangle of a texture (in texture pixels, origin top-left).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& pictureName);  // whole picture
    static SpriteFrame* createWithTexture(Texture2D* tex, const Rect& rect);
    ~SpriteFrame() override;
    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    Size getOriginalSize() const { return _rect.size; }

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
};

}  // namespace engine

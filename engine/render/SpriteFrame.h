#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// A rectangle of a texture (in texture pixels, origin top-left).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& pictureName);  // whole picture; null if missing
    static SpriteFrame* createWithTexture(Texture2D* tex);        // whole texture
    static SpriteFrame* createWithTexture(Texture2D* tex, const Rect& rect);
    ~SpriteFrame() override;
    bool init(Texture2D* tex, const Rect& rect);
    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    Size getOriginalSize() const { return _rect.size; }
    // Picture name it was made from, "" otherwise.
    const std::string& getPictureName() const { return _picture; }

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    std::string _picture;
};

}  // namespace engine

#pragma once
// A horizontal bar made from one picture, shown from its left edge up to the
// current percentage: at 37 the left 37% of the picture is drawn.
#include <string>

#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

class ProgressBar : public Node {
public:
    // A missing picture gives an empty bar (AssetLog has the failure).
    static ProgressBar* create(const std::string& pictureName, float percent = 0);
    static ProgressBar* createWithTexture(Texture2D* tex, float percent = 0);
    ~ProgressBar() override;
    bool init(Texture2D* tex, float percent);
    const char* getClassName() const override { return "ProgressBar"; }

    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return _percent; }
    // The content size follows the picture.
    void setTexture(const std::string& pictureName);
    void setTexture(Texture2D* tex);
    Texture2D* getTexture() const { return _texture.get(); }
    // The part of the bar drawn now, node space.
    Rect getFilledRect() const;

    void draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

private:
    RefPtr<Texture2D> _texture;
    float _percent = 0;
};

}  // namespace engine

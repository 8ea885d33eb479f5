#include "engine/layout/LayoutKinds.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSchema.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

using json = nlohmann::json;

namespace {

constexpr float kDefaultFontSize = 32;

Color4B color4(const json& v) {
    uint8_t rgb[3] = {255, 255, 255};
    LayoutSchema::parseColor(v, rgb);
    return {rgb[0], rgb[1], rgb[2], 255};
}

// A missing picture still gives a sprite, empty, so the tree keeps its
// shape; the picture loader has logged the failure.
Node* makeSprite(const json& spec, const LayoutReader::BuildContext&) {
    std::string picture = spec.value("picture", "");
    Sprite* s = picture.empty() ? nullptr : Sprite::create(picture);
    if (!s) s = Sprite::create();
    s->setFlippedX(spec.value("flipX", false));
    s->setFlippedY(spec.value("flipY", false));
    return s;
}

Node* makeLabel(const json& spec, const LayoutReader::BuildContext&) {
    Label* l = Label::create(spec["text"].get<std::string>(), spec.value("fontSize", kDefaultFontSize),
                             spec.value("font", std::string(Label::kDefaultFont)));
    if (!l) return nullptr;
    if (auto o = spec.find("outline"); o != spec.end())
        l->enableOutline(color4((*o)["color"]), static_cast<int>((*o)["width"].get<float>() + 0.5f));
    if (auto w = spec.find("wrapWidth"); w != spec.end()) l->setDimensions(w->get<float>(), 0);
    std::string align = spec.value("align", "left");
    l->setHorizontalAlignment(align == "center" ? TextHAlignment::CENTER
                              : align == "right" ? TextHAlignment::RIGHT
                                                 : TextHAlignment::LEFT);
    return l;
}

Node* makeProgress(const json& spec, const LayoutReader::BuildContext&) {
    return ProgressBar::create(spec["picture"].get<std::string>(), spec.value("percent", 0.0f));
}

Node* makeParticle(const json& spec, const LayoutReader::BuildContext&) {
    return ParticleSystem::create(spec["file"].get<std::string>());
}

}  // namespace

void LayoutKinds::registerBuiltIn() {
    LayoutReader::registerKind("sprite", makeSprite);
    LayoutReader::registerKind("label", makeLabel);
    LayoutReader::registerKind("progress", makeProgress);
    LayoutReader::registerKind("particle", makeParticle);
}

void LayoutKinds::setPicture(Node* node, const std::string& picture) {
    if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(picture);
}

}  // namespace engine

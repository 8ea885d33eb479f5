/*
 * Supplies the factories that turn one JSON description into a sprite, label, progress bar or
 * particle system, and registers them with LayoutReader. Each sets what is special to its kind;
 * the reader then applies the shared keys such as name and position. Required keys are read
 * without a check, so descriptions must have passed LayoutSchema::validate, which the reader runs
 * before building.
 */
#include "engine/layout/LayoutKinds.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSchema.h"
#include "engine/render/Sprite.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

using json = nlohmann::json;

namespace {

constexpr float kDefaultFontSize = 32;

Color4B color4(const json& v) {
    // Starts as white, which stands wherever parseColor writes nothing.
    uint8_t rgb[3] = {255, 255, 255};
    LayoutSchema::parseColor(v, rgb);
    return {rgb[0], rgb[1], rgb[2], 255};
}

// A missing picture still gives a sprite, empty, so the tree keeps its
// shape; the picture loader has logged the failure.
Node* makeSprite(const json& desc, const LayoutReader::BuildContext&) {
    std::string picture = desc.value("picture", "");
    // With no picture named, no file is asked for.
    Sprite* s = picture.empty() ? nullptr : Sprite::create(picture);
    if (!s) s = Sprite::create();
    s->setFlippedX(desc.value("flipX", false));
    s->setFlippedY(desc.value("flipY", false));
    return s;
}

Node* makeLabel(const json& desc, const LayoutReader::BuildContext&) {
    // The file's text goes through tr before the label is made, so wrapping and shrinking work on
    // the translated text.
    const std::string text = desc["text"].get<std::string>();
    Label* l = Label::create(tr(text), desc.value("fontSize", kDefaultFontSize),
                             desc.value("font", std::string(Label::kDefaultFont)));
    if (!l) return nullptr;
    // The width is rounded to whole units by adding a half before the cast: 1.4 gives 1, 1.5 gives
    // 2.
    if (auto o = desc.find("outline"); o != desc.end())
        l->enableOutline(color4((*o)["color"]), static_cast<int>((*o)["width"].get<float>() + 0.5f));
    // fitHeight counts just together with wrapWidth; alone it is ignored. With no fitHeight the
    // height passed is 0 and shrinking is not turned on.
    if (auto w = desc.find("wrapWidth"); w != desc.end()) {
        // A height to fit as well: translations shrink into the bubble.
        auto h = desc.find("fitHeight");
        l->setDimensions(w->get<float>(), h != desc.end() ? h->get<float>() : 0);
        if (h != desc.end()) {
            l->setVerticalAlignment(TextVAlignment::CENTER);
            l->setShrinkToFit(true);
        }
    }
    std::string align = desc.value("align", "left");
    // Any other word, like a missing key, means left.
    l->setHorizontalAlignment(align == "center" ? TextHAlignment::CENTER
                              : align == "right" ? TextHAlignment::RIGHT
                                                 : TextHAlignment::LEFT);
    return l;
}

Node* makeProgress(const json& desc, const LayoutReader::BuildContext&) {
    // A null result here, as from the other factories, makes the reader put a plain node in its
    // place.
    return ProgressBar::create(desc["picture"].get<std::string>(), desc.value("percent", 0.0f));
}

Node* makeParticle(const json& desc, const LayoutReader::BuildContext&) {
    return ParticleSystem::create(desc["file"].get<std::string>());
}

}  // namespace

void LayoutKinds::registerBuiltIn() {
    // registerKind calls back into the reader's cache, which has already marked the kinds as
    // registered, so this does not recurse.
    LayoutReader::registerKind("sprite", makeSprite);
    LayoutReader::registerKind("label", makeLabel);
    LayoutReader::registerKind("progress", makeProgress);
    LayoutReader::registerKind("particle", makeParticle);
}

void LayoutKinds::setPicture(Node* node, const std::string& picture) {
    // The cast gives null for a null node too, so that is ignored as well.
    if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(picture);
}

}  // namespace engine

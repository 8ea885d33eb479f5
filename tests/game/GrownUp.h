#pragma once
// A grown-up at the gate: reads the words, finds the animal they name and
// holds it until the paws are all lit.
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"
#include "platform/GrownUpGateView.h"

namespace gametest {

inline GrownUpGateView* openGate() { return dynamic_cast<GrownUpGateView*>(ModalPanel::current()); }

// The animal the prompt names, found by reading it, as a parent would.
inline engine::Node* namedAnimal(GrownUpGateView* gate) {
    engine::Node* card = gate ? gate->getUINode() : nullptr;
    auto* prompt = card ? dynamic_cast<engine::Label*>(card->getChildByName("prompt")) : nullptr;
    if (!prompt) return nullptr;
    // A grown-up reads the family's language too.
    for (const char* animal : {"lion", "penguin", "panda", "giraffe"})
        if (prompt->getString() == engine::tr("Press and hold the " + std::string(animal) + " for three seconds."))
            return card->getChildByName(animal);
    return nullptr;
}

inline engine::Vec2 middleOf(engine::Node* n) {
    engine::Rect r = n->getNodeToWorldTransform().apply(
        engine::Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
    return {r.getMidX(), r.getMidY()};
}

// Presses for `seconds` of game time; `frames` advances the game.
inline void holdAt(const engine::Vec2& p, double seconds, const std::function<void(int)>& frames) {
    engine::EventDispatcher* e = engine::Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, p);
    frames(static_cast<int>(seconds * 60 + 0.5));
    e->touchEnded(0, p);
    frames(1);
}

// True when the gate was there and let the grown-up through.
inline bool passGate(const std::function<void(int)>& frames) {
    GrownUpGateView* gate = openGate();
    engine::Node* animal = namedAnimal(gate);
    if (!animal) return false;
    holdAt(middleOf(animal), GrownUpGateView::kHoldSeconds + 0.2, frames);
    return openGate() == nullptr;
}

}  // namespace gametest

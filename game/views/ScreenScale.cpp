/*
 * Divides the window's size by a design size, asking for the window again on each call so that no
 * scale is kept here.
 */
#include "views/ScreenScale.h"

#include <algorithm>

#include "engine/engine.h"

namespace screen {

namespace {
engine::Size win() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

// In a 2048x1152 window the ratios are 2 and 1.5: this gives 2, smallScale 1.5.
float bigScale() { return std::max(win().width / 1024, win().height / 768); }
float smallScale() { return std::min(win().width / 1024, win().height / 768); }
float fullScaleX() { return win().width / 1024; }
float fullScaleY() { return win().height / 768; }
float bigScale680_1024() { return std::max(win().width / 680, win().height / 1024); }
float smallScale680_1024() { return std::min(win().width / 680, win().height / 1024); }
float fullScaleX680_1024() { return win().width / 680; }
float fullScaleY680_1024() { return win().height / 1024; }

bool ancestorsVisible(engine::Node* node) {
    // A null node counts as visible, as does one without a parent.
    if (!node) return true;
    for (engine::Node* p = node->getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

}  // namespace screen

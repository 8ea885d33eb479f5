#include "engine/ui/MenuItem.h"

namespace engine {

bool MenuItem::init(const Callback& cb) {
    _callback = cb;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::setEnabled(bool on) {
    _enabled = on;
    if (!on) _selected = false;
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The call-back may remove this item (or its whole screen).
    RefPtr<Ref> keep(this);
    Callback cb = _callback;
    cb(this);
}

}  // namespace engine

#pragma once
// Something a Menu can press: enabled or not, pressed or not, and what to do
// when the press is released over it.
#include <functional>

#include "engine/base/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    bool init(const Callback& cb);
    const char* getClassName() const override { return "MenuItem"; }

    virtual void setEnabled(bool on);
    bool isEnabled() const { return _enabled; }
    // The finger is on it (or has come back onto it).
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    // Runs the call-back with this item as the sender.
    virtual void activate();
    void setCallback(const Callback& cb) { _callback = cb; }

    // The area that takes touches, in the parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback _callback;
    bool _enabled = true, _selected = false;
};

}  // namespace engine

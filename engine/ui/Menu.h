#pragma once
// A full-window layer of buttons. It takes a touch that starts on an enabled,
// visible item, shows that item pressed while the finger is over it, and
// presses it when the finger is lifted over it.
#include <vector>

#include "engine/base/Node.h"
#include "engine/input/Touch.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;

class Menu : public Layer {
public:
    static Menu* create();
    template <class... I>
    static Menu* create(MenuItem* first, I*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    const char* getClassName() const override { return "Menu"; }

    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    // Lines the items up side by side, centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);
    // The item being pressed by the current touch, if any.
    MenuItem* getPressedItem() const { return _tracked; }

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The touch handlers; public so a screen can hand a touch over.
    bool onTouchBegan(Touch* t, Event* e);
    void onTouchMoved(Touch* t, Event* e);
    void onTouchEnded(Touch* t, Event* e);
    void onTouchCancelled(Touch* t, Event* e);

private:
    std::vector<MenuItem*> items() const;
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool isOver(MenuItem* item, const Vec2& worldPoint) const;
    void dropTracked();

    EventListenerTouchOneByOne* _listener = nullptr;
    MenuItem* _tracked = nullptr;  // a child, so the menu keeps it alive
    bool _enabled = true;
};

}  // namespace engine

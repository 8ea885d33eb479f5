/*
 * Defines what a game fills in to hear input: callbacks on a touch or keyboard listener, built on
 * a common base that holds its registration state. EventDispatcher is a friend and writes that
 * state when it adds or removes a listener. Callbacks left empty are skipped.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard };
    // The dispatcher picks the class to cast to from this value, so it has to match the derived
    // type; each constructor here sets it.
    Kind getKind() const { return _kind; }
    // Turning a listener off stops delivery but keeps its registration and place in the order.
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Kind k) : _kind(k) {}

private:
    friend class EventDispatcher;
    Kind _kind;
    bool _enabled = true, _registered = false;
    Node* _node = nullptr;   // scene-graph listeners
    int _fixedPriority = 0;  // fixed listeners (node is null)
    unsigned long long _serial = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // Returning true claims the touch: its later events come here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved, onTouchEnded, onTouchCancelled;
    // A claimed touch reaches no other listener.
    void setSwallowTouches(bool on) { _swallow = on; }
    bool isSwallowTouches() const { return _swallow; }
    bool hasClaimed(const Touch* t) const;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    friend class EventDispatcher;
    bool _swallow = false;
    // Not retained. The dispatcher removes a touch when it ends or is cancelled, and empties the
    // list when the listener is removed.
    std::vector<Touch*> _claimed;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed, onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace engine

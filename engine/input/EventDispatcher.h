#pragma once
// Delivers touches and keys. Order: fixed-priority listeners below zero
// (lowest first), then scene-graph listeners from the top-most drawn node
// down, then fixed-priority listeners from zero up. Listeners whose node is
// paused or not in the running scene are skipped; visibility is not checked.
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/EventListener.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
    void addEventListenerWithFixedPriority(EventListener* l, int priority);
    void removeEventListener(EventListener* l);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    std::size_t listenerCount() const { return _listeners.size(); }

    // Raw input, by touch id; locations in world space.
    void touchBegan(int id, const Vec2& p);
    void touchMoved(int id, const Vec2& p);
    void touchEnded(int id, const Vec2& p);
    void touchCancelled(int id, const Vec2& p);
    void cancelAllTouches();
    bool isTouchDown(int id) const { return _touches.count(id) != 0; }

    void keyPressed(KeyCode k);
    void keyReleased(KeyCode k);

    // Listeners in the order a new event would reach them.
    std::vector<EventListener*> orderedListeners(EventListener::Kind kind) const;

private:
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchClaimed(Touch* t, Phase phase);
    bool isLive(const EventListener* l) const;
    std::vector<EventListener*> _listeners;  // retained
    std::map<int, Touch*> _touches;           // retained
    unsigned long long _serial = 0;
};

}  // namespace engine

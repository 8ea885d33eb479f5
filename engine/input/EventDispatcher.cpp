/*
 * Routes raw touches and keys to registered listeners in a freshly computed order. A press is
 * offered down that order and listeners claim it by returning true; moves, the release and a
 * cancel then go through dispatchClaimed to the claimants. Keys go to every live listener, with no
 * claiming. Handlers may add or remove listeners and cancel touches in mid-dispatch, so each
 * dispatch works on a retained snapshot and checks each listener again just before calling it.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Director.h"
#include "engine/base/Node.h"

namespace engine {

// Drops the references still held. Touches that are down are released without a cancel event, as
// no listener is left to hear it.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (auto& [id, t] : _touches) t->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    // A listener holds one registration at a time; adding it again is ignored until it has been
    // removed. The node is not retained, so its listeners must be removed before it is destroyed.
    if (!l || !node || l->_registered) return;
    l->retain();
    l->_registered = true;
    l->_node = node;
    l->_serial = ++_serial;
    _listeners.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!l || l->_registered) return;
    l->retain();
    l->_registered = true;
    l->_node = nullptr;
    // Zero counts as the upper group: such a listener runs after the scene-graph ones, -1 before
    // them.
    l->_fixedPriority = priority;
    l->_serial = ++_serial;
    _listeners.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
    auto it = std::find(_listeners.begin(), _listeners.end(), l);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    l->_registered = false;
    l->_node = nullptr;
    if (l->getKind() == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(l)->_claimed.clear();
    // Released last, because this may be the final reference and delete the listener.
    l->release();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    // Collected first, since removeEventListener erases from the vector being walked.
    std::vector<EventListener*> doomed;
    for (EventListener* l : _listeners)
        if (l->_node == node) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    for (EventListener* l : all) removeEventListener(l);
}

// Asked right before each delivery, not when the list is built, because an earlier handler may
// have removed, disabled or paused this listener.
bool EventDispatcher::isLive(const EventListener* l) const {
    if (!l->_registered || !l->_enabled) return false;
    if (!l->_node) return true;
    return l->_node->isRunning() && !l->_node->isPaused();
}

namespace {
// Draw-order index of every node in the tree: later drawn = larger.
void drawOrder(const Node* n, std::unordered_map<const Node*, std::size_t>& out) {
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i], out);
    // The size is read before the new entry is inserted, so numbering starts at 0. A node with one
    // child at z -1 and one at z 0 gives child 0, node 1, child 2; the child at z 0 is drawn last
    // and hears events first. The loops rely on children being sorted by z.
    out[n] = out.size();
    for (; i < kids.size(); ++i) drawOrder(kids[i], out);
}
}  // namespace

// The pointers returned are not retained; a caller that runs handlers while walking them needs a
// Hold.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Kind kind) const {
    std::vector<EventListener*> below, graph, above;
    for (EventListener* l : _listeners) {
        if (l->getKind() != kind) continue;
        if (l->_node) graph.push_back(l);
        else if (l->_fixedPriority < 0) below.push_back(l);
        else above.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        // Equal priorities fall back to registration order, which also keeps the result of
        // std::sort predictable.
        return a->_serial < b->_serial;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, std::size_t> order;
        if (Scene* s = Director::getInstance()->getRunningScene()) drawOrder(s, order);
        auto rank = [&](const EventListener* l) {
            auto it = order.find(l->_node);
            // Shifted by one so that 0 is left for nodes outside the running scene. They sort
            // behind the nodes in it, and isLive decides later whether they are called.
            return it == order.end() ? std::size_t(0) : it->second + 1;
        };
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            std::size_t ra = rank(a), rb = rank(b);
            if (ra != rb) return ra > rb;
            return a->_serial < b->_serial;
        });
    }
    below.insert(below.end(), graph.begin(), graph.end());
    below.insert(below.end(), above.begin(), above.end());
    return below;
}

namespace {
// Keeps every listener alive for the length of one dispatch.
struct Hold {
    std::vector<EventListener*> list;
    explicit Hold(std::vector<EventListener*> l) : list(std::move(l)) {
        // Retained before the first handler runs, so a listener removed by another one can still
        // be examined. Listeners added during the dispatch are not in the list and miss this
        // event.
        for (auto* x : list) x->retain();
    }
    ~Hold() {
        for (auto* x : list) x->release();
    }
};
}  // namespace

void EventDispatcher::touchBegan(int id, const Vec2& p) {
    if (_touches.count(id)) touchCancelled(id, p);  // a lost release; start over
    // The reference from new belongs to _touches; the retain below is for this call.
    auto* t = new Touch(id, p);
    _touches[id] = t;
    t->retain();  // survive handlers that cancel all touches
    Event ev(Event::Type::Touch);
    Hold hold(orderedListeners(EventListener::Kind::TouchOneByOne));
    for (EventListener* base : hold.list) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!isLive(l) || !l->onTouchBegan) continue;
        if (l->onTouchBegan(t, &ev)) {
            if (!l->_registered) continue;  // removed itself while claiming
            l->_claimed.push_back(t);
            // Swallowing takes effect just for a listener that claimed the touch. Without it,
            // later listeners are offered the touch too, and several may claim it.
            if (l->_swallow) break;
        }
    }
    t->release();
}

void EventDispatcher::dispatchClaimed(Touch* t, Phase phase) {
    Event ev(Event::Type::Touch);
    Hold hold(orderedListeners(EventListener::Kind::TouchOneByOne));
    for (EventListener* base : hold.list) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!l->hasClaimed(t)) continue;
        // Dropped before the live check, so a paused or disabled listener does not keep a pointer
        // to a finished touch, even though it gets no callback.
        if (phase != Phase::Moved) std::erase(l->_claimed, t);
        if (!isLive(l)) continue;
        auto& fn = phase == Phase::Moved ? l->onTouchMoved
                   : phase == Phase::Ended ? l->onTouchEnded
                                           : l->onTouchCancelled;
        if (fn) {
            auto call = fn;  // the handler may replace itself
            call(t, &ev);
        }
    }
}

void EventDispatcher::touchMoved(int id, const Vec2& p) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Touch* t = it->second;
    // A handler may cancel this touch, which releases the reference held by _touches.
    t->retain();
    t->moveTo(p);
    dispatchClaimed(t, Phase::Moved);
    t->release();
}

void EventDispatcher::touchEnded(int id, const Vec2& p) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Touch* t = it->second;
    // Erased before the handlers run: isTouchDown is already false for them, and a new press with
    // the same id starts cleanly. The map's reference passes to this function, which releases it
    // at the end.
    _touches.erase(it);
    t->moveTo(p);
    dispatchClaimed(t, Phase::Ended);
    t->release();
}

void EventDispatcher::touchCancelled(int id, const Vec2& p) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Touch* t = it->second;
    _touches.erase(it);
    t->moveTo(p);
    dispatchClaimed(t, Phase::Cancelled);
    t->release();
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied because each cancel erases from the map, and looked up again because a
    // handler may have ended other touches meanwhile.
    std::vector<int> ids;
    for (auto& [id, t] : _touches) ids.push_back(id);
    for (int id : ids) {
        auto it = _touches.find(id);
        if (it != _touches.end()) touchCancelled(id, it->second->getLocation());
    }
}

void EventDispatcher::keyPressed(KeyCode k) {
    Event ev(Event::Type::Keyboard);
    Hold hold(orderedListeners(EventListener::Kind::Keyboard));
    for (EventListener* base : hold.list) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (isLive(l) && l->onKeyPressed) l->onKeyPressed(k, &ev);
    }
}

void EventDispatcher::keyReleased(KeyCode k) {
    Event ev(Event::Type::Keyboard);
    Hold hold(orderedListeners(EventListener::Kind::Keyboard));
    for (EventListener* base : hold.list) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (isLive(l) && l->onKeyReleased) l->onKeyReleased(k, &ev);
    }
}

}  // namespace engine

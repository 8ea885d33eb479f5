/*
 * Keeps a tree of reference-counted nodes and carries enter, exit, cleanup and drawing down
 * through it. A parent owns one reference to each child, while the child's pointer back is plain
 * and is cleared on detaching. Setters and child changes just mark the matrix or child order
 * dirty; the work is done when next read or drawn. Actions, schedules and listeners live in the
 * Director's managers, keyed by node: entering resumes actions and schedules, exiting pauses them,
 * and cleanup removes them together with the listeners.
 */
#include "engine/base/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {
// Shared by all nodes and counting up, so a later arrival has a higher number whichever parent it
// joins.
unsigned long long g_arrivalCounter = 0;
}

Node::Node() = default;

Node::~Node() {
    // Never-cleaned nodes still must not leave dangling entries behind.
    Director* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* c : _children) {
        // A child retained elsewhere outlives this node, so its back pointer is cleared before the
        // parent's reference is dropped.
        c->_parent = nullptr;
        c->release();
    }
}

Node* Node::create() { return createAutoreleased<Node>(); }

void Node::setPosition(const Vec2& p) {
    _position = p;
    _transformDirty = true;
}
void Node::setAnchorPoint(const Vec2& a) {
    _anchorPoint = a;
    _transformDirty = true;
}
// The size affects the matrix too, because the anchor is a fraction of it.
void Node::setContentSize(const Size& s) {
    _contentSize = s;
    _transformDirty = true;
}
void Node::setScaleX(float s) {
    _scaleX = s;
    _transformDirty = true;
}
void Node::setScaleY(float s) {
    _scaleY = s;
    _transformDirty = true;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

// Rebuilds the cached matrix if a setter marked it dirty. With position (100,50), size 20x10,
// anchor (0.5,0.5) and scale 2, the node point (10,5) lands on (100,50) and (0,0) lands on
// (80,40).
AffineTransform Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // translate(position) * rotate * scale * translate(-anchor)
        Vec2 ap = getAnchorPointInPoints();
        AffineTransform m = AffineTransform::translation(_position.x, _position.y);
        if (_rotation != 0) m = m.concat(AffineTransform::rotationClockwise(_rotation));
        if (_scaleX != 1 || _scaleY != 1) m = m.concat(AffineTransform::scaling(_scaleX, _scaleY));
        if (ap.x != 0 || ap.y != 0) m = m.concat(AffineTransform::translation(-ap.x, -ap.y));
        _transform = m;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform m = getNodeToParentTransform();
    // Each ancestor is put on the outside, so the node's own transform is applied first and the
    // root's last. The product is not cached, and its cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) m = p->getNodeToParentTransform().concat(m);
    return m;
}

// The box is in the parent's space and covers this node's content size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// Climbs until a parent does not cascade. An opacity of 128 under a displayed 128 gives 128 * 128
// / 255 = 64, rounded down as in visit().
uint8_t Node::getDisplayedOpacity() const {
    if (_parent && _parent->_cascadeOpacity) return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
    return _opacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        Color3B p = _parent->getDisplayedColor();
        return {static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
                static_cast<uint8_t>(_color.b * p.b / 255)};
    }
    return _color;
}

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int z) {
    assert(child && "addChild(null)");
    assert(!child->_parent && "child already has a parent");
    // Repeats the asserts' conditions, since builds with NDEBUG drop the asserts; a null or
    // already attached child is then ignored.
    if (!child || child->_parent) return;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Set before attaching, so enter hooks on a running parent can already read the tag.
    child->setTag(tag);
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, z);
}

// Takes the parent's reference, which detachChild() gives back. The child is fully linked before
// its hooks run, so they can use the parent; under a parent that is not running, they wait for its
// onEnter().
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = ++g_arrivalCounter;
    _children.push_back(child);
    _childrenDirty = true;
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!_childrenDirty) return;
    // Arrival breaks ties: children with z 0, -1, 0 added in that order are sorted second, first,
    // third.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

// The reference is to the live list, so adding or removing children while walking it can
// invalidate iterators; the hooks below walk a copy.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

// Looks at direct children, not deeper ones. Among equal names the first in draw order wins.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->_name == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->_tag == tag) return c;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Expects the child to be off the list already. The parent pointer is cleared after exit and
// cleanup, so those hooks can still reach the parent.
void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit hooks.
    child->retain();
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    child->release();  // the parent's reference
    child->release();  // ours
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    // A node that is not a child here, null included, is ignored.
    if (it == _children.end()) return;
    _children.erase(it);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied before the exit hooks run, so a hook that tries to remove a sibling
    // finds nothing and cannot release it twice. Children added by a hook go into the new list and
    // stay.
    old.swap(_children);
    for (Node* c : old) detachChild(c, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // The parent must learn of the change, or its children would keep their old order.
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = z;
    // A fresh number moves the child behind its equals in the list, so it is drawn over them even
    // when z is unchanged.
    child->_orderOfArrival = ++g_arrivalCounter;
    _childrenDirty = true;
}

// Returns the node itself if it is a scene at the root, and null if the topmost node is not a
// Scene.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- life ---------------------------------------------------------------------

void Node::onEnter() {
    _running = true;
    // A node paused by hand stays paused when it enters.
    if (!_paused) {
        Director* d = Director::getInstance();
        d->getScheduler()->resumeTarget(this);
        d->getActionManager()->resumeTarget(this);
    }
    // Children may be added or removed by an enter hook; walk a copy.
    std::vector<Node*> kids = getChildren();
    // Retained so that a hook removing a sibling cannot leave a dangling pointer in the copy.
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // Skips children that an earlier hook removed, or has already entered.
        if (c->_parent == this && !c->_running) c->onEnter();
        c->release();
    }
}

// Runs in the reverse order of onEnter(): children leave first, then this node. Actions and
// schedules are paused, not dropped, so a node removed without cleanup picks them up when it
// enters again.
void Node::onExit() {
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this && c->_running) c->onExit();
        c->release();
    }
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    _running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->cleanup();
}

// Children are not paused along with it. The flag outlasts exit and enter until resume() is
// called.
void Node::pause() {
    _paused = true;
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    _paused = false;
    if (!_running) return;  // onEnter resumes it
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Started paused on a node outside the running scene; onEnter() resumes it.
    Director::getInstance()->getActionManager()->addAction(action, this, !_running || _paused);
    return action;
}
void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::getInstance()->getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- schedules ---------------------------------------------------------------

void Node::schedule(const SchedulerFunc& fn, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(fn, this, interval, repeat, delay, !_running || _paused, key);
}
void Node::schedule(const SchedulerFunc& fn, float interval, const std::string& key) {
    schedule(fn, interval, Scheduler::REPEAT_FOREVER, 0, key);
}
void Node::scheduleOnce(const SchedulerFunc& fn, float delay, const std::string& key) {
    // With no repeats after the first call, it runs once when the delay is over.
    schedule(fn, 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}
void Node::scheduleUpdate() {
    // The callback holds a plain pointer to this node, so the destructor's unscheduling matters.
    // The key must match the one in unscheduleUpdate().
    schedule([this](float dt) { update(dt); }, 0, Scheduler::REPEAT_FOREVER, 0, "__update");
}
void Node::unscheduleUpdate() { unschedule("__update"); }
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity, const Color3B& parentColor) {
    // Hides the whole subtree, though the children's own flags stay as they are.
    if (!_visible) return;
    AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    uint8_t opacity = static_cast<uint8_t>(_opacity * parentOpacity / 255);
    Color3B color{static_cast<uint8_t>(_color.r * parentColor.r / 255),
                  static_cast<uint8_t>(_color.g * parentColor.g / 255),
                  static_cast<uint8_t>(_color.b * parentColor.b / 255)};
    // Without cascading, the children get 255 and white, which leave their own values unchanged.
    uint8_t passOpacity = _cascadeOpacity ? opacity : 255;
    Color3B passColor = _cascadeColor ? color : Color3B::WHITE;
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Relies on the sort above to put negative z first. With z -2, -1, 0, 3, two children are
    // drawn behind this node; the second loop goes on from the same index with the other two.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(r, world, passOpacity, passColor);
    draw(r, world, opacity, color);
    for (; i < _children.size(); ++i) _children[i]->visit(r, world, passOpacity, passColor);
}

// --- Scene and Layer -----------------------------------------------------------

Scene* Scene::create() { return createAutoreleased<Scene>(); }
// Takes the window size as it is at this moment; a later change is not followed here.
bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }
bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine

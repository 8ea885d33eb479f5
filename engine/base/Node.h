#pragma once
// The scene-graph node: transform, colour, children, and the hooks through which
// actions, schedules and touch listeners follow the node's life in the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }

    // Class name as the game knows it; used by scene dumps.
    virtual const char* getClassName() const { return "Node"; }

    // --- transform ---------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Uniform scale; meaningful when x and y agree, else the x scale.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
    Vec2 convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }
    // Content rect through the node-to-parent transform.
    Rect getBoundingBox() const;

    // --- appearance --------------------------------------------------------
    virtual void setVisible(bool v) { _visible = v; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t o) { _opacity = o; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& c) { _color = c; }
    const Color3B& getColor() const { return _color; }
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    // Opacity and colour as drawn, after cascading from the ancestors.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- identity ----------------------------------------------------------
    void setName(const std::string& n) { _name = n; }
    const std::string& getName() const { return _name; }
    void setTag(int t) { _tag = t; }
    int getTag() const { return _tag; }

    // --- children ----------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return _parent; }
    // Children in draw order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }
    // Walks up to the scene this node belongs to, if any.
    Scene* getScene() const;

    // --- life in the running scene ------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    // Stops actions and schedules and drops listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Pauses this node's actions, schedules and touch listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // --- actions -----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- schedules ---------------------------------------------------------
    using SchedulerFunc = std::function<void(float)>;
    // Runs every interval seconds (0 = every frame), repeat more times after the
    // first call (REPEAT_FOREVER for no end), first call after delay.
    void schedule(const SchedulerFunc& fn, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(const SchedulerFunc& fn, float interval, const std::string& key);
    void schedule(const SchedulerFunc& fn, const std::string& key) { schedule(fn, 0, key); }
    void scheduleOnce(const SchedulerFunc& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float) {}
    void unscheduleAllCallbacks();

    // --- drawing -----------------------------------------------------------
    // Visits children below (z < 0), draws self, visits the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                       const Color3B& parentColor);
    virtual void draw(Renderer*, const AffineTransform& /*world*/, uint8_t /*opacity*/, const Color3B& /*color*/) {}

    Node();
    ~Node() override;

protected:
    void sortChildrenIfNeeded() const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color;
    bool _cascadeOpacity = false, _cascadeColor = false;
    std::string _name;
    int _tag = INVALID_TAG;
    int _localZOrder = 0;
    unsigned long long _orderOfArrival = 0;
    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    bool _running = false;
    bool _paused = false;
    mutable bool _transformDirty = true;
    mutable AffineTransform _transform;
};

// The root of a running tree.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getClassName() const override { return "Scene"; }
};

// A full-window container.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getClassName() const override { return "Layer"; }
};

}  // namespace engine

#pragma once
// Base of every screen, panel, hall, tool tray and popup: a swallowing touch
// listener with virtual handlers, the build hook onRun(), the tapped node and
// the two layout slots, hit tests, the dimming layer and panel animations.
#include <functional>

#include "engine/engine.h"

using namespace engine;

enum ADD_UI_TYPE : int { ADD_UI_TYPE_SCALE = 1 };

class BaseView : public Node {
public:
    static BaseView* create() { return createAutoreleased<BaseView>(); }
    // Only runs onRun(); views build everything there.
    bool init() override;
    const char* getClassName() const override { return "BaseView"; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onRun() {}

    virtual Node* getClickNode() { return _clickNode; }
    virtual void setClickNode(Node* n) { _clickNode = n; }
    virtual Node* getUINode() { return _uiNode; }
    virtual void setUINode(Node* n) { _uiNode = n; }
    virtual Node* getUIBgNode() { return _uiBgNode; }
    virtual void setUIBgNode(Node* n) { _uiBgNode = n; }
    virtual bool getIsClose() { return _isClose; }
    virtual void setIsClose(bool c) { _isClose = c; }

    void onEnter() override;

    // Hit tests; the location is in world space.
    bool getIsClickNode(Node* node, const Vec2& location);
    bool getIsClickNodeRect(Node* node, const Vec2& location, float side);
    Node* getYingZi(Node* node);

    // Calls back after some seconds of game time, unless the view is gone.
    Action* after(float seconds, std::function<void()> call);

    void addGrayLayer();
    static constexpr float kGrayFadeSeconds = 0.5f;  // the grey's fade in
    // Work for the frames after a fade that covers the screen: a few frames
    // later, so as not to land on its last.
    static constexpr float kWarmAfterFade = 0.05f;
    void addSUINode(Node* panel, ADD_UI_TYPE type);
    void removeSUINode(Node* panel, ADD_UI_TYPE type, const std::function<void()>& callback);

protected:
    virtual void registerTouchListener();
    EventListenerTouchOneByOne* makeTouchListener();
    RefPtr<EventListenerTouchOneByOne> _touchListener;

private:
    Node* _clickNode = nullptr;
    Node* _uiNode = nullptr;
    Node* _uiBgNode = nullptr;
    bool _isClose = false;
    // Hidden, transparent or under a hidden ancestor: never hit.
    static bool isHittable(Node* node);
};

// A modal panel: its listener sits at fixed priority -4, ahead of every view
// and of the drag guard.
class UIView : public BaseView {
public:
    static UIView* create() { return createAutoreleased<UIView>(); }
    const char* getClassName() const override { return "UIView"; }
    void onExit() override;

protected:
    void registerTouchListener() override;
};

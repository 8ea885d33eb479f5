#pragma once
// The editing frame around a placed sticker: a ring of buttons that delete
// it, move it a layer up or down or to the top or bottom of the stack,
// mirror it, and make it bigger or smaller. A touch anywhere else closes the
// frame and goes on to the views below.
#include "views/BaseView.h"

class OperateView : public BaseView {
public:
    static OperateView* create() { return createAutoreleased<OperateView>(); }
    const char* getClassName() const override { return "OperateView"; }

    virtual Node* getZhuangShi() { return _zhuangShi; }
    virtual void setZhuangShi(Node* n) { _zhuangShi = n; }

    void onRun() override;
    // Sets the frame on the sticker's middle (world space). Near an edge the
    // ring of buttons moves in as a whole, so every button stays inside the
    // window and off the HUD, where a finger reaches it.
    void placeAt(const Vec2& world);
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onExit() override;

    // Stack positions are the decorations' local z-orders under one parent:
    // n decorations hold 0 .. n-1, the last added on top.
    static void addZorder(Node* decoration);
    static void removeZorder(Node* decoration);
    static void onChangeZorder(Node* decoration, int z);

    // Asked before the item list (-1): the frame is drawn over it, and a
    // touch on the list is a touch outside the frame.
    static constexpr int kTouchPriority = -2;

    static constexpr float kStep = 0.1f;
    static constexpr float kSmallest = 0.5f;
    static constexpr float kBiggest = 1.5f;
    // Room kept between the ring and the window's edge or the HUD, in
    // points of the 1024x768 layout.
    static constexpr float kEdgeGap = 6;

protected:
    void registerTouchListener() override;

private:
    void act(const std::string& button);
    Node* _zhuangShi = nullptr;  // in the hall; not owned
};

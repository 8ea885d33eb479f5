#pragma once
// The camera over the stage: a zoom knob sliding along the bottom, a zoom
// ruler sliding up and down at the side (whichever moved last sets the
// zoom), the shutter, and the way back.
#include "views/BaseView.h"

class ZhanShiZhaoXiangView : public BaseView {
public:
    static ZhanShiZhaoXiangView* create() { return createAutoreleased<ZhanShiZhaoXiangView>(); }
    const char* getClassName() const override { return "ZhanShiZhaoXiangView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // The knob's way along the slider and the ruler's way down.
    static constexpr float kKnobLeft = 233;
    static constexpr float kKnobRight = 792;
    static constexpr float kKnobSpan = 560;
    static constexpr float kRulerLow = -80;
    static constexpr float kMostZoom = 0.4f;
    // How much closer the knob or the ruler brings the stage, times the
    // stage's fitted scale.
    static float knobZoom(float knobX);
    static float rulerZoom(float rulerY);

private:
    void zoom(float z);
    Vec2 _rulerLast;
};

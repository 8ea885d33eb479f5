#pragma once
// The soda fountain: put the cup under a tap, tap it, and the cup fills
// with that tap's juice; the panda's cup shows the same juice.
#include "halls/zhenxi/ZhenXiXiongMaoPanel.h"

class ZhenXiXiongMaoQiShuiView : public ZhenXiXiongMaoPanel {
public:
    static ZhenXiXiongMaoQiShuiView* create() { return createAutoreleased<ZhenXiXiongMaoQiShuiView>(); }
    const char* getClassName() const override { return "ZhenXiXiongMaoQiShuiView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    static constexpr float kPourSeconds = 2.0f;

protected:
    void enterStep(int step) override;

private:
    Node* placedCup();  // the cup place at opacity 255, if any
};

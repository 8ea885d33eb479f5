#pragma once
// The birthday cake: each decoration goes on the spot drawn for it.
#include "halls/zhenxi/ZhenXiXiongMaoPanel.h"

class ZhenXiXiongMaoDanGaoView : public ZhenXiXiongMaoPanel {
public:
    static ZhenXiXiongMaoDanGaoView* create() { return createAutoreleased<ZhenXiXiongMaoDanGaoView>(); }
    const char* getClassName() const override { return "ZhenXiXiongMaoDanGaoView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void enterStep(int) override {}
};

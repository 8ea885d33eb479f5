#pragma once
// The crunchy snack: tip the bowl into the pot, close the lid, turn the
// switch, and the raw pieces cook golden.
#include "halls/zhenxi/ZhenXiXiongMaoPanel.h"

class ZhenXiXiongMaoMiaoCuiJiaoView : public ZhenXiXiongMaoPanel {
public:
    static ZhenXiXiongMaoMiaoCuiJiaoView* create() { return createAutoreleased<ZhenXiXiongMaoMiaoCuiJiaoView>(); }
    const char* getClassName() const override { return "ZhenXiXiongMaoMiaoCuiJiaoView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    static constexpr const char* kPourAnimation = "4_xiongmao_miaocuijiao_dao_animate.csb";

protected:
    void enterStep(int step) override;

private:
    void fade(const char* group, float seconds, uint8_t to);
};

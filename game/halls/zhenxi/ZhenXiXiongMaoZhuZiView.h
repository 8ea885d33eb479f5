#pragma once
// The kitchen: cut every bamboo stalk with the knife, then lay the shoots
// on the plate. The cut bamboo goes to the panda's table.
#include "halls/zhenxi/ZhenXiXiongMaoPanel.h"

class ZhenXiXiongMaoZhuZiView : public ZhenXiXiongMaoPanel {
public:
    static ZhenXiXiongMaoZhuZiView* create() { return createAutoreleased<ZhenXiXiongMaoZhuZiView>(); }
    const char* getClassName() const override { return "ZhenXiXiongMaoZhuZiView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // The knife cuts up and left of the finger, a little lower than food.
    static constexpr Vec2 kCutPoint{0.3f, 0.26f};
    static constexpr float kCutSide = 100;
    // Where the rocking knife stands, from the stalk it cuts.
    static constexpr Vec2 kKnifeOffset{301.8f, -58};

protected:
    void enterStep(int step) override;

private:
    void cut(Node* stalk);
    void plate(Node* shoot);
};

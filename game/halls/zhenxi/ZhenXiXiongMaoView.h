#pragma once
// The panda's meal at its table: bamboo cut in the kitchen and eaten piece
// by piece, a fizzy drink poured at the fountain and drunk, the burped
// bubbles popped, a cake decorated and eaten, a crunchy snack cooked and
// eaten. Each course is made in its own panel over the panda.
#include <vector>

#include "halls/zhenxi/ZhenXiStep.h"
#include "tools/DropView.h"
#include "views/HallView.h"

class ZhenXiXiongMaoView : public HallView<DropView> {
public:
    static ZhenXiXiongMaoView* create() { return createAutoreleased<ZhenXiXiongMaoView>(); }
    const char* getClassName() const override { return "ZhenXiXiongMaoView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void addZuiAction();
    void addKaiXingAction();
    // A food panel is done: it shrinks away, then the meal goes on at `next`.
    void closePanel(Node* panel, int next);

    // Food reaches the panda where its front is: up and left of the finger.
    static constexpr Vec2 kMouthPoint{0.3f, 0.3f};
    static constexpr const char* kHappyAnimation = "4_xiongmao_gaoxing_animate.csb";

protected:
    void enterStep(int step) override;

private:
    struct Tap {
        int step;
        const char* node;
        void (ZhenXiXiongMaoView::*onTap)();
    };
    static const Tap kTaps[];
    static const StepEntry<ZhenXiXiongMaoView> kSteps[];

    void addIntro();
    void guideZhuZi();
    void showZhuZi();
    void guideQiShui();
    void fillQiShui();
    void guideDuZi();
    void burp();
    void guideDanGao();
    void showDanGao();
    void guideMiaoCuiJiao();
    void showMiaoCuiJiao();
    void addDone();
    void goBack();

    void openZhuZi();
    void openQiShui();
    void openDanGao();
    void openMiaoCuiJiao();
    void toBelly();

    // The pieces a finger may lift in this step.
    std::vector<Node*> draggable();
    void eat(Node* piece, Sprite* ghost);
    void drink(Sprite* ghost);
    bool popBubble(const Vec2& at);

    Node* _happy = nullptr;  // the happy dance while it plays; a child of the UI node
};

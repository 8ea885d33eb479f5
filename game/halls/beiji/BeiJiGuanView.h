#pragma once
// The arctic hall: the penguin, the polar bear and the arctic fox each wish
// for a food in a thought bubble; drag the right one to the animal. Nine
// wishes, three each, fill their bars, then the hall is done.
#include <vector>

#include "tools/DropView.h"
#include "views/HallView.h"

struct SHIWU {
    int animal = 0;  // 1 penguin, 2 polar bear, 3 arctic fox: the bubble's tag
    int food = 0;    // 1..6: the tray group's tag and the bubble's picture
    bool isUsed = false;
};

enum BEIJI_STEP : int {
    BEIJI_STEP_NEW = 1,
    BEIJI_STEP_INTRO = 2,
    BEIJI_STEP_WAIT = 3,
    BEIJI_STEP_WISH = 4,
    BEIJI_STEP_DONE = 5,
};

class BeiJiGuanView : public HallView<DropView> {
public:
    static BeiJiGuanView* create() { return createAutoreleased<BeiJiGuanView>(); }
    const char* getClassName() const override { return "BeiJiGuanView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    void addShiWu();
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    const std::vector<SHIWU>& getWishes() const { return _wishes; }

    struct Animal {
        const char* node;
        const char* bar;
        const char* happySound;
        const char* unhappySound;
        const char* happyAnimation;
    };
    // By bubble tag 1..3; null for any other tag.
    static const Animal* animal(int tag);
    // Food is eaten where its front is: up and left of the finger.
    static constexpr Vec2 kFeedingPoint{0.3f, 0.3f};
    // How long an animal frowns at a wrong food before it waits again.
    static constexpr float kPainedSeconds = 1.2f;

protected:
    void enterStep(int step) override;

private:
    void addIntro();
    void waitForWish();
    void addDone();
    void onHappy(int tag);
    void showPained(Node* body);
    static constexpr int kPainedTag = 0x7e0c;
    static const StepEntry<BeiJiGuanView> kSteps[];
    std::vector<SHIWU> _wishes;
};

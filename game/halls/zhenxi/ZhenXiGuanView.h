#pragma once
// The rare-animal hall: the panda, the chameleon and the lemur stand in it.
// A touch that begins on one lays its care view over the hall; the hall
// claims nothing until the care view hands it back, and the animal just
// cared for stays put until the hall is entered anew.
#include "halls/zhenxi/ZhenXiStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class ZhenXiGuanView : public HallView<BaseView> {
public:
    static ZhenXiGuanView* create() { return createAutoreleased<ZhenXiGuanView>(); }
    const char* getClassName() const override { return "ZhenXiGuanView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void addJuZhong();

    struct Animal {
        const char* node;  // the group in "4.csb"; its children are the tap areas
        int step;          // the step that opens its care
    };
    static const Animal kAnimals[3];
    // The care view of a step (2, 3 or 4), autoreleased; null for others.
    static Node* careView(int step);

protected:
    void enterStep(int step) override;
};

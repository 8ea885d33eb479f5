#pragma once
// The bird hall: the owl on its broken house, the peacock and the eagle. Tap
// a bird; it comes to the middle alone. The owl's house is built again from
// five lists (the owl hammers each part on), the peacock is dressed in three
// fans until a peahen comes to admire him, and the eagle's game covers the
// hall until it hands back. Every bird is cared for once a visit.
#include "halls/feiqin/FeiQinStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class FeiQinListView;

class FeiQinGuanView : public HallView<BaseView> {
public:
    static FeiQinGuanView* create() { return createAutoreleased<FeiQinGuanView>(); }
    const char* getClassName() const override { return "FeiQinGuanView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void addList(FEIQIN_LIST list);
    void addJuZhong();
    void addFuWei();
    // The part of the house of this step, in the variant last chosen: faint
    // while choosing, hammered on while building.
    void addFangZiYuLan();
    // The same for the peacock's fan of this step, with a sparkle.
    void addChiBangYuLan();
    void addChuiZiAction();
    void addShiAi();

    Node* node(std::string_view path) { return ui(path); }
    FeiQinListView* getList() const { return _list; }

    // A choosing step, where the list is up and a tap only previews.
    static bool isChoosing(int step);

    // Where the birds stand when the hall is idle, by design X.
    static constexpr float kFangZiX = 292, kKongQueX = 800, kYingX = 781;

protected:
    void enterStep(int step) override;

private:
    void showNext();
    void hideNextAndCentre();
    void addOwlHello();
    void addPeacockHello();
    void showList();
    void hideListAndBuild();
    void hideListAndDress();
    void addOwlFlight();
    void addDone();
    static const StepEntry<FeiQinGuanView> kSteps[];

    FeiQinListView* _list = nullptr;  // a child of the view
};

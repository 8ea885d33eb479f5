#pragma once
// The herbivore hall: the giraffe, the alpaca and the monkey. Tap one; the
// other two step aside, the chosen one comes to the middle and is cared
// for step by step, then everyone goes back to their places. Every step is
// passed on to both tool trays, which take only the tool of that step.
#include "halls/caoshi/CaoShiStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class CaoShiYangToolView;
class CaoShiLuToolView;
class CaoShiListView;

class CaoShiGuanView : public HallView<BaseView> {
public:
    static CaoShiGuanView* create() { return createAutoreleased<CaoShiGuanView>(); }
    const char* getClassName() const override { return "CaoShiGuanView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void addJuZhong();
    void addFuWei();
    void addLuYiFu(int n);
    void addList(CAOSHI_LIST kind);

    // A hall layout node by path ("yang/paopao"); null when missing.
    Node* node(std::string_view path) { return ui(path); }
    CaoShiYangToolView* getYangTool() const { return _yangTool; }
    CaoShiLuToolView* getLuTool() const { return _luTool; }
    CaoShiListView* getList() const { return _list; }

    // Where the animals stand when the hall is idle, by design X.
    static constexpr float kYangX = 788, kLuX = 240, kHouZiX = 416;

protected:
    void enterStep(int step) override;

private:
    void showNext();
    void hideNextAndCentre();
    void addYangHello();
    void showYangTool();
    void addXuanZe();
    void onXuanZe(Node* choice);
    void addYangDone();
    void addLuHello();
    void showLuTool();
    void addLuYao();
    void addLuDone();
    void addHouZiDone();
    void addDone();
    static const StepEntry<CaoShiGuanView> kSteps[];

    CaoShiYangToolView* _yangTool = nullptr;  // children of the view
    CaoShiLuToolView* _luTool = nullptr;
    CaoShiListView* _list = nullptr;
};

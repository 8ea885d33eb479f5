#pragma once
// The giraffe's tray: medicine, ointment, coat cleaner, paint brush, clothes
// and the finish button. Every tool stays in view; the ones of the step are
// in colour, the rest are dark shapes, so a child sees what comes next.
#include "halls/caoshi/CaoShiStep.h"
#include "tools/ToolView.h"

class CaoShiGuanView;

class CaoShiLuToolView : public ToolView {
public:
    static CaoShiLuToolView* create() { return createAutoreleased<CaoShiLuToolView>(); }
    const char* getClassName() const override { return "CaoShiLuToolView"; }
    void onRun() override;
    void onExit() override;
    void changeStep(int step);

    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    void onToolClick(Touch* touch) override;

    Node* tool(const char* name);

    // Where each dragged tool works, as shares of its floating picture.
    static constexpr Vec2 kOintmentTip{0.8f, 0.3f}, kCoatTip{0.35f, 0.57f}, kBrushTip{0.8f, -0.2f};
    static constexpr const char* kSpots = "ert_1/ert_changjinglu/ert_st/ert_bandian1.png";
    static constexpr const char* kCoatLoop = "ert_1/zhifaqi.mp3";
    static constexpr int kBrushRadius = 50;

private:
    CaoShiGuanView* hall();
    Node* lu(const char* path);
    void guideOn(const char* group);
    void rub(const Vec2& p);
    void clean(const Vec2& p);
    void paint(const Vec2& p);
};

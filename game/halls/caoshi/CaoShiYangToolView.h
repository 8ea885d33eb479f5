#pragma once
// The alpaca's tray: body wash, shower head, hair dryer, scissors and broom.
// Each flies in when its step begins, is the only tool that step takes, and
// stays in the tray, transparent, once its job is done.
#include "halls/caoshi/CaoShiStep.h"
#include "tools/ToolView.h"

class CaoShiGuanView;

class CaoShiYangToolView : public ToolView {
public:
    static CaoShiYangToolView* create() { return createAutoreleased<CaoShiYangToolView>(); }
    const char* getClassName() const override { return "CaoShiYangToolView"; }
    void onRun() override;
    void changeStep(int step);

    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;

    struct Tool {
        int step;
        const char* name;
        Vec2 tip;  // the working point, as shares of the floating picture
    };
    // The tool of a step, or null.
    static const Tool* toolOf(int step);
    static const Tool* toolNamed(const std::string& name);
    Node* tool(const char* name);

    static constexpr int kFallenHair = 10;

private:
    CaoShiGuanView* hall();
    Node* yang(std::string_view path);
    void onLather(const Vec2& p);
    void onShower(const Vec2& p);
    void onDry(const Vec2& p);
    void onCut(const Vec2& p);
    void onSweep(const Vec2& p);
    void onCutDone(Node* animation);
    void dropHair();
    bool isDone(const std::string& tool);
};

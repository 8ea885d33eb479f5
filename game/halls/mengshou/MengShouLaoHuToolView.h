#pragma once
// The tiger's tray of dental tools, one per step: breath spray, drill, hook,
// filling, floss, pliers (twice), suction, toothbrush, toothpaste and water
// sprayer. Each is dragged over the mouth close-up and works at its tip.
#include <string>

#include "tools/ToolView.h"
#include "tools/TrayTool.h"

class MengShouGuanView;
class MengShouLaoHuZuiView;

class MengShouLaoHuToolView : public ToolView {
public:
    static MengShouLaoHuToolView* create() { return createAutoreleased<MengShouLaoHuToolView>(); }
    const char* getClassName() const override { return "MengShouLaoHuToolView"; }
    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    void changeStep(int step);

    struct Tool : TrayTool {
        int secondStep;  // the pliers pull two teeth; 0 for the others
    };
    static const Tool* tool(const std::string& name);
    Node* getTool(const char* name);

    // The drill points down (at the lower teeth) until the finger goes up
    // into the top third, and up until it comes down into the bottom third.
    static constexpr float kDrillDown = 42, kDrillUp = 132;
    static constexpr Vec2 kDrillTipUp{2.94f, 0.57f};
    // How long a stain takes to drill away.
    static constexpr float kDrillTime = 2.0f;

private:
    MengShouGuanView* hall();
    MengShouLaoHuZuiView* mouth();
    Node* item(const char* path);
    void guideOn(const char* group, bool (*wanted)(const Node*));
    void spray(const Vec2& at);
    void aimDrill(Touch* touch);
    void drill(const Vec2& at);
    void pick(const Vec2& at);
    void fill(const Vec2& at);
    void floss(const Vec2& at);
    void pull(const Vec2& at);
    void suck(const Vec2& at);
    void placeBrush(const Vec2& at);
    void paste(const Vec2& at);
    void rinse(const Vec2& at);
    void finish(Node* tool, bool done, int next);
};

#pragma once
// The lemur's first-aid tray: each tool is picked up only in its own step,
// and what it does to the lemur is a row of the tool table.
#include "tools/ToolView.h"
#include "tools/TrayTool.h"

class ZhenXiHuHouView;

class ZhenXiHuHouToolView : public ToolView {
public:
    static ZhenXiHuHouToolView* create() { return createAutoreleased<ZhenXiHuHouToolView>(); }
    const char* getClassName() const override { return "ZhenXiHuHouToolView"; }
    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    // The lemur's new step: that step's tool comes in.
    void changeStep(int step);

    struct Tool : TrayTool {
        float scale;
        const char* picture;  // "" lifts a copy of the tool
        void (ZhenXiHuHouToolView::*begin)();
        void (ZhenXiHuHouToolView::*move)(const Vec2& at);
        bool (ZhenXiHuHouToolView::*end)();  // done?
    };
    static const Tool kTools[5];
    static const Tool* toolOf(int step);

    static constexpr const char* kOpenTweezers = "ert_4/ert_huho/tanchu/sy/ert_jiazi1.png";
    static constexpr const char* kClosedTweezers = "ert_4/ert_huho/tanchu/sy/ert_jiazi2.png";
    static constexpr Vec2 kHeldThorn{31, 92};

private:
    ZhenXiHuHouView* lemur();
    Node* part(std::string_view path);
    void guide(const char* group, int below);

    void beginTweezers();
    void moveTweezers(const Vec2& at);
    bool endTweezers();
    void beginBandAid();
    void moveBandAid(const Vec2& at);
    bool endBandAid();
    void beginIcePack();
    void moveIcePack(const Vec2& at);
    bool endIcePack();
    void beginOintment();
    void moveOintment(const Vec2& at);
    bool endOintment();
    void beginEyeDrops();
    void moveEyeDrops(const Vec2& at);
    bool endEyeDrops();
    void setBar(float percent);
};

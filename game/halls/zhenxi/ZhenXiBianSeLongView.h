#pragma once
// The chameleon's hunt: for 40 s the meadow scrolls past with groups of
// bugs, each group over flowers of its own colour. Tap a bug and the
// tongue snaps it up; a group whose colour the chameleon does not wear
// flies off when it reaches the chameleon. Ten catches win.
#include "halls/zhenxi/ZhenXiStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class ZhenXiBianSeLongToolView;

class ZhenXiBianSeLongView : public HallView<BaseView> {
public:
    static ZhenXiBianSeLongView* create() { return createAutoreleased<ZhenXiBianSeLongView>(); }
    const char* getClassName() const override { return "ZhenXiBianSeLongView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void addChongZi();
    void changeChong();
    // The chameleon takes colour n: every picture of it is swapped.
    void changeColour(int n);
    int getCatches() const { return _catches; }
    int getColour();

    static constexpr float kGameSeconds = 40;
    static constexpr float kScroll = -3938;  // how far the meadow moves in a game
    static constexpr float kCheckSeconds = 0.5f;
    static constexpr int kToWin = 10;
    static constexpr const char* kInsects[3] = {"4_bianselong_hudie_animate.csb", "4_bianselong_mifeng_animate.csb",
                                                "4_bianselong_qingting_animate.csb"};
    static constexpr const char* kTongue = "ert_4/chi1.png";

protected:
    void enterStep(int step) override;

private:
    static const StepEntry<ZhenXiBianSeLongView> kSteps[];
    void addIntro();
    void addCountdown();
    void startGame();
    void addWon();
    void addTimeUp();
    void goBack();
    void catchAt(Node* place);
    Node* chameleon() { return ui("bianselong"); }

    int _catches = 0;
    ZhenXiBianSeLongToolView* _tray = nullptr;  // our child
};

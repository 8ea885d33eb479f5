#pragma once
// The giraffe's medicine, mixed on a panel over the dimmed hall: three herbs
// are asked for, each dragged from the tray into the bowl, the pestle
// pounds them, and the medicine flows into the cup. The panel keeps its own
// step while the hall waits at its own.
#include "halls/caoshi/CaoShiStep.h"
#include "tools/DropView.h"
#include "views/HallView.h"

class CaoShiLuYaoView : public HallView<DropView> {
public:
    static CaoShiLuYaoView* create() { return createAutoreleased<CaoShiLuYaoView>(); }
    const char* getClassName() const override { return "CaoShiLuYaoView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override { return {}; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Draws the three herbs asked for.
    void addXuYao();
    Node* item(std::string_view path) { return ui(path); }

    static constexpr int kHerbs = 9;
    static constexpr Vec2 kHerbTip{0.3f, 0.3f};
    static constexpr float kPound = 0.2f;  // one move of the pestle, up or down

protected:
    void enterStep(int step) override;

private:
    void onHerbMoved(Touch* touch);
    void addPound(int left);
    void addPour();
};

// The panel's own steps.
enum CAOSHI_YAO_STEP : int {
    CAOSHI_STEP_YAO_HERBS = 17,   // drag the herbs asked for into the bowl
    CAOSHI_STEP_YAO_PESTLE = 18,  // tap the pestle
    CAOSHI_STEP_YAO_POUND = 19,   // it pounds three times
    CAOSHI_STEP_YAO_BOWL = 20,    // the cup comes; tap the bowl
    CAOSHI_STEP_YAO_POUR = 21,    // the medicine flows into the cup
    CAOSHI_STEP_YAO_DONE = 22,    // the panel goes, the ointment follows
};

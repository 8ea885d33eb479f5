#pragma once
// The giraffe's tray. Its tools and rules come with the giraffe's care; until
// then a giraffe that was chosen is thanked and sent back to its place, so
// the hall never waits for a tool that is not there.
#include "halls/caoshi/CaoShiStep.h"
#include "tools/ToolView.h"

class CaoShiLuToolView : public ToolView {
public:
    static CaoShiLuToolView* create() { return createAutoreleased<CaoShiLuToolView>(); }
    const char* getClassName() const override { return "CaoShiLuToolView"; }
    void changeStep(int step);

    // How long the empty tray waits before the giraffe goes back.
    static constexpr float kBackAfter = 1.0f;
};

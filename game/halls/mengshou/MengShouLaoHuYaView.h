#pragma once
// After a bad tooth is out: a little tray of new teeth to choose from. A tap
// ticks one (another tap moves the tick) and brings up "next", which puts
// the chosen tooth in the tiger's mouth.
#include "tools/ToolView.h"

class MengShouLaoHuYaView : public ToolView {
public:
    static MengShouLaoHuYaView* create() { return createAutoreleased<MengShouLaoHuYaView>(); }
    const char* getClassName() const override { return "MengShouLaoHuYaView"; }
    void onRun() override;
    void onToolClick(Touch* touch) override;
    int getChosen() const { return _chosen; }

private:
    int _chosen = 0;
};

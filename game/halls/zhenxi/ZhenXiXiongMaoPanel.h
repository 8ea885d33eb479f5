#pragma once
// A food panel over the panda: it runs its own steps and, when its course is
// ready, tells the panda.
#include "halls/zhenxi/ZhenXiStep.h"
#include "halls/zhenxi/ZhenXiXiongMaoView.h"
#include "tools/DropView.h"
#include "views/HallView.h"

class ZhenXiXiongMaoPanel : public HallView<DropView> {
public:
    // The panels open no dialogue.
    std::span<const HandBackRow> getHandBack() const override { return {}; }

protected:
    ZhenXiXiongMaoView* panda() { return dynamic_cast<ZhenXiXiongMaoView*>(getParent()); }
    // The point a dragged food or tool works at, as on the panda.
    Vec2 workPoint(Touch* touch) { return getWorkingPoint(touch, ZhenXiXiongMaoView::kMouthPoint); }
};

#include "halls/caoshi/CaoShiHouZiView.h"

std::span<const HandBackRow> CaoShiHouZiView::getHandBack() const { return {}; }

void CaoShiHouZiView::onRun() {
    loadLayouts({.file = "1_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL}, {});
    changeStep(CAOSHI_STEP_CHOOSE);
}

void CaoShiHouZiView::enterStep(int step) {
    if (step != CAOSHI_STEP_CHOOSE) return;
    after(kBackAfter, [this] {
        RefPtr<Node> keep(this);
        if (auto* hall = dynamic_cast<StepMachine*>(getParent())) hall->changeStep(CAOSHI_STEP_CHOOSE);
        removeFromParent();
    });
}

#include "halls/caoshi/CaoShiLuToolView.h"

#include "views/StepMachine.h"

void CaoShiLuToolView::changeStep(int step) {
    if (step != CAOSHI_STEP_LU_MEDICINE || toolRoot()) return;
    after(kBackAfter, [this] {
        setVisible(false);
        if (auto* hall = dynamic_cast<StepMachine*>(getParent())) hall->changeStep(CAOSHI_STEP_FUWEI);
    });
}

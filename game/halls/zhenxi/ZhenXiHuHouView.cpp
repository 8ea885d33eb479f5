/*
 * Runs the lemur's care from the opening dialogue to the way back to the hall. enterStep answers
 * each step with its dialogue, bar reset or ending and then passes the step to the tray, whose
 * tools reach the lemur's nodes through part and move the step on. The tray also calls addPanZi
 * and removePanZi around each use of the tweezers.
 */
#include "halls/zhenxi/ZhenXiHuHouView.h"

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "halls/zhenxi/ZhenXiCare.h"
#include "halls/zhenxi/ZhenXiGuanView.h"
#include "halls/zhenxi/ZhenXiHuHouToolView.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

namespace {
// The Keeper row leads to the first tool, the Success row to the step that returns to the hall.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 2, HUHOU_STEP_NIEZI},
    {Closer::Success, 1, HUHOU_STEP_BACK},
};
// The plate waits off the right edge.
constexpr Vec2 kPlateAway{1024, 0};
}  // namespace

std::span<const HandBackRow> ZhenXiHuHouView::getHandBack() const { return kHandBack; }

void ZhenXiHuHouView::onRun() {
    loadLayouts({.file = "4_huhou_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "4_huhou.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT});
    if ((_tray = ZhenXiHuHouToolView::create())) addChild(_tray);
    EffectManager::getInstance()->addZhaYan(ui("yanpi"));
    setNodeState(ui("yanyaoshui_ping"), NODE_HIDDEN);
    if (Node* plate = ui("panzi")) {
        plate->setVisible(false);
        // Noted before any slide moves the plate; both slides reckon from it.
        _plateHome = plate->getPosition();
    }
    if (Node* aids = ui("chuangketie"))
        for (Node* a : aids->getChildren()) setNodeState(a, NODE_HIDDEN);
    if (Node* bar = ui("jindutiao")) bar->setVisible(false);
    changeStepAfter(1.0f, HUHOU_STEP_INTRO);
}

void ZhenXiHuHouView::enterStep(int step) {
    switch (step) {
        case HUHOU_STEP_INTRO:
            if (ZhenXiDuiHuaView* d = ZhenXiDuiHuaView::create()) {
                d->addRen(2);
                addChild(d);
            }
            break;
        case HUHOU_STEP_BINGDAI:
        case HUHOU_STEP_YAOGAO:
            if (auto* bar = dynamic_cast<ProgressBar*>(ui("jindutiao/bar"))) bar->setPercentage(0);
            break;
        case HUHOU_STEP_DONE: {
            // Healed: the hall shows the lemur without its band-aid.
            auto* hall = dynamic_cast<ZhenXiGuanView*>(getParent());
            // Under a parent that is not the hall, nothing is hidden.
            if (Node* wound = hall ? childAt(hall->getUINode(), "huhou/shang") : nullptr) wound->setVisible(false);
            if (Node* d = SuccessDuiHuaView::create()) addChild(d);
            if (Node* stars = StepEndView::create()) addChild(stars);
            SoundManager::getInstance()->playEffect("ert_4/huhoushengli.mp3");
            break;
        }
        case HUHOU_STEP_BACK: zhenxi::backToHall(this); break;
        default: break;
    }
    // Still valid after HUHOU_STEP_BACK, because backToHall removes this view only a second later.
    if (_tray) _tray->changeStep(step);
}

void ZhenXiHuHouView::addPanZi() {
    Node* plate = ui("panzi");
    if (!plate) return;
    // Lifting the tweezers again quickly would otherwise leave the slide out running, and its Hide
    // would take away the plate just called in.
    plate->stopAllActions();
    plate->setVisible(true);
    plate->setPosition(_plateHome + kPlateAway);
    plate->runAction(MoveTo::create(0.5f, _plateHome));
}

void ZhenXiHuHouView::removePanZi() {
    Node* plate = ui("panzi");
    if (!plate) return;
    plate->stopAllActions();
    // Hidden only once it has slid 1024 to the right, so it does not vanish in view.
    plate->runAction(Sequence::create(MoveTo::create(0.5f, _plateHome + kPlateAway), Hide::create()));
}

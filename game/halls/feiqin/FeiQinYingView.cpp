#include "halls/feiqin/FeiQinYingView.h"

FeiQinYingView* FeiQinYingView::create(std::function<void()> backToHall) {
    auto* view = new FeiQinYingView();
    view->_backToHall = std::move(backToHall);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

std::span<const HandBackRow> FeiQinYingView::getHandBack() const { return {}; }

void FeiQinYingView::onRun() { changeStep(STEP_START); }

void FeiQinYingView::onTouchMoved(Touch*, Event*) {}

void FeiQinYingView::enterStep(int) {}

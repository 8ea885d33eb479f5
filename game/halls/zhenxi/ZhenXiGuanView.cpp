/*
 * Shows the hall, turns a touch on one of its animals into a step and lays that animal's care view
 * over the hall. onTouchBegan remembers the animal's group, onTouchEnded looks up its step, and
 * enterStep has addJuZhong play the transition and add the view a second later. The care view is a
 * child of the hall and sets the step back to choosing when it leaves, which lets touches in
 * again.
 */
#include "halls/zhenxi/ZhenXiGuanView.h"

#include "app/ButtonLayer.h"
#include "fx/EffectManager.h"
#include "halls/zhenxi/ZhenXiBianSeLongView.h"
#include "halls/zhenxi/ZhenXiHuHouView.h"
#include "halls/zhenxi/ZhenXiXiongMaoView.h"
#include "platform/SDKManager.h"

// In the order a touch looks for them.
const ZhenXiGuanView::Animal ZhenXiGuanView::kAnimals[3] = {
    {"xiongmao", ZHENXI_STEP_PANDA},
    {"bianselong", ZHENXI_STEP_CHAMELEON},
    {"huhou", ZHENXI_STEP_LEMUR},
};

// The hall itself opens no dialogue: each care view has its own.
std::span<const HandBackRow> ZhenXiGuanView::getHandBack() const { return {}; }

Node* ZhenXiGuanView::careView(int step) {
    switch (step) {
        case ZHENXI_STEP_PANDA: return ZhenXiXiongMaoView::create();
        case ZHENXI_STEP_LEMUR: return ZhenXiHuHouView::create();
        case ZHENXI_STEP_CHAMELEON: return ZhenXiBianSeLongView::create();
        default: return nullptr;
    }
}

void ZhenXiGuanView::onRun() {
    loadLayouts({.file = "4_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "4.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .timeline = true, .loop = true});
    EffectManager* fx = EffectManager::getInstance();
    fx->addZhaYan(ui("xiongmao/yanpi"));
    fx->addZhaYan(ui("huhou/shenti/tou/yanpi"));
    // ZHENXI_STEP_NEW and ZHENXI_STEP_CHOOSE are both 1, so the hall takes touches from the start.
    changeStep(ZHENXI_STEP_NEW);
}

void ZhenXiGuanView::enterStep(int step) {
    if (step == ZHENXI_STEP_CHOOSE) {
        ButtonLayer::getInstance()->setNextVisible(true);
    } else if (step >= ZHENXI_STEP_PANDA && step <= ZHENXI_STEP_CHAMELEON) {
        ButtonLayer::getInstance()->setNextVisible(false);
        addJuZhong();
    }
}

void ZhenXiGuanView::addJuZhong() {
    EffectManager::getInstance()->addZhuanChang();
    after(0.5f, [] { SDKManager::getInstance()->showAmobInterstial(); });
    // Read now and kept by the lambda, so the view added a second later belongs to this choice; a
    // step outside 2 to 4 gives null and adds nothing.
    const int step = getStep();
    after(1.0f, [this, step] {
        if (Node* care = careView(step)) addChild(care);
    });
}

bool ZhenXiGuanView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (getStep() != ZHENXI_STEP_CHOOSE) return false;
    for (const Animal& a : kAnimals) {
        Node* group = ui(a.node);
        if (!group || !isActive(group)) continue;
        for (Node* area : group->getChildren()) {
            if (!getIsClickNode(area, touch->getLocation())) continue;
            // A chosen group no longer counts as active, so the isActive test above passes over it
            // next time.
            setNodeState(group, NODE_CHOSEN);
            setClickNode(group);
            return true;
        }
    }
    return false;
}

void ZhenXiGuanView::onTouchEnded(Touch*, Event*) {
    Node* chosen = getClickNode();
    setClickNode(nullptr);
    if (!chosen) return;
    // Where the finger ends does not matter: the animal it began on is chosen.
    for (const Animal& a : kAnimals)
        if (chosen->getName() == a.node) changeStep(a.step);
}

/*
 * Runs the medicine panel as a chain of steps laid over the hall. addXuYao draws three different
 * herbs and stores their numbers as slot tags, and onHerbMoved ticks a slot off when a dragged
 * herb with the same tag reaches the bowl. Taps move the pestle and bowl steps on, while the
 * pounding and pouring steps move on from the callbacks that end their own animations. No counter
 * tracks the herbs: the herb step is finished when no slot is still active. The last step removes
 * the panel and sends the hall to its ointment step.
 */
#include "halls/caoshi/CaoShiLuYaoView.h"

#include <cstdlib>

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "views/HeadManager.h"

namespace {
// The empty list is static because a reference to it is returned, so loops over a missing group
// simply run zero times.
const std::vector<Node*>& childrenOf(Node* group) {
    static const std::vector<Node*> none;
    return group ? group->getChildren() : none;
}

std::string herbPicture(int n) { return "ert_1/ert_changjinglu/sy/ert_caoyao" + std::to_string(n) + ".png"; }

// A node's position is in its parent's space, so the parent does the conversion; a node without a
// parent is taken to be in world space already.
Vec2 worldOf(Node* n) { return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition(); }
}  // namespace

void CaoShiLuYaoView::onRun() {
    addGrayLayer();
    Node* layout = ReaderManager::getNodeFromStudio("1_lu_yao.csb", ALIGN_CENTER, SCALE_FIT);
    if (layout) {
        setUINode(layout);
        addChild(layout);
    }
    for (const char* hidden : {"beizi", "beizi/yaoshui"})
        if (Node* n = ui(hidden)) n->setVisible(false);
    addXuYao();
    changeStep(CAOSHI_STEP_YAO_HERBS);
}

void CaoShiLuYaoView::addXuYao() {
    int picked[3] = {0, 0, 0};
    // The index grows only when a number is new, so a repeat is drawn again: 4, 4, 7, 2 gives 4,
    // 7, 2. This ends because there are nine herbs for three places.
    for (int i = 0; i < 3;) {
        const int n = static_cast<int>(lrand48() % kHerbs) + 1;
        bool seen = false;
        for (int j = 0; j < i; ++j) seen = seen || picked[j] == n;
        if (!seen) picked[i++] = n;
    }
    const std::vector<Node*>& slots = childrenOf(ui("xuyao"));
    for (std::size_t i = 0; i < slots.size() && i < 3; ++i) {
        if (auto* s = dynamic_cast<Sprite*>(slots[i])) s->setTexture(herbPicture(picked[i]));
        // The tag is what onHerbMoved compares with the dragged herb's own tag, so the tray herbs
        // must be tagged with the same 1 to 9 numbering.
        slots[i]->setTag(picked[i]);
    }
}

void CaoShiLuYaoView::enterStep(int step) {
    HeadManager* hands = HeadManager::getInstance();
    switch (step) {
    case CAOSHI_STEP_YAO_PESTLE: hands->addClickHead(ui("wan/bang"), HEADPOSITION_CENTER); break;
    case CAOSHI_STEP_YAO_POUND:
        addPound(3);
        // The fade lasts as long as the pounding: three strokes of two 0.2 second moves make 1.2
        // seconds. Changing kPound or the count puts them out of step.
        for (Node* herb : childrenOf(ui("wan/wan_hou"))) herb->runAction(FadeTo::create(1.2f, 0));
        break;
    case CAOSHI_STEP_YAO_BOWL:
        hands->addClickHead(ui("wan/wan"), HEADPOSITION_CENTER);
        if (Node* cup = ui("beizi")) {
            cup->setVisible(true);
            cup->setPosition(-1024, 0);
            cup->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(0, 0))));
        }
        break;
    case CAOSHI_STEP_YAO_POUR: addPour(); break;
    case CAOSHI_STEP_YAO_DONE:
        if (auto* hall = dynamic_cast<BaseView*>(getParent())) {
            auto* steps = dynamic_cast<StepMachine*>(hall);
            // The callback captures the hall's step machine and not the panel, since the panel is
            // what is being removed.
            hall->removeSUINode(this, ADD_UI_TYPE_SCALE, [steps] {
                if (steps) steps->changeStep(CAOSHI_STEP_LU_OINTMENT);
            });
        }
        break;
    default: break;
    }
}

void CaoShiLuYaoView::addPound(int left) {
    Node* pestle = ui("wan/bang");
    if (!pestle) return;
    const Vec2 p = pestle->getPosition();
    // One stroke goes up 60 and back to its start, so reading the position afresh for the next
    // stroke causes no drift. The callback starts that stroke, and with left at 1 it enters the
    // bowl step instead.
    pestle->runAction(Sequence::create(MoveTo::create(kPound, p + Vec2(0, 60)), MoveTo::create(kPound, p),
                                       CallFunc::create([this, left] {
                                           SoundManager::getInstance()->playEffect("ert_1/daoyao.mp3");
                                           if (left > 1) addPound(left - 1);
                                           else changeStep(CAOSHI_STEP_YAO_BOWL);
                                       })));
}

void CaoShiLuYaoView::addPour() {
    Node* bowl = ui("wan/wan");
    Node* cup = ui("beizi/beizi");
    ParticleSystem* flow = ParticleSystem::create("ert_1/particle_yaoshui.plist");
    // With a piece missing there would be no animation to end the step, so the panel goes straight
    // to its last one.
    if (!bowl || !cup || !flow) {
        changeStep(CAOSHI_STEP_YAO_DONE);
        return;
    }
    // The stream is a child of the panel while bowl and cup sit deeper in the layout, so both ends
    // go through world space into the panel's.
    flow->setPosition(convertToNodeSpace(worldOf(bowl)));
    addChild(flow);
    flow->runAction(Sequence::create(JumpTo::create(2.0f, convertToNodeSpace(worldOf(cup)), 200, 1),
                                     CallFunc::create([this] {
                                         if (Node* m = ui("beizi/yaoshui")) m->setVisible(true);
                                         changeStep(CAOSHI_STEP_YAO_DONE);
                                     })));
}

bool CaoShiLuYaoView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    switch (getStep()) {
    case CAOSHI_STEP_YAO_HERBS:
        for (Node* herb : childrenOf(ui("yao"))) {
            if (!getIsClickNode(herb, at)) continue;
            setDropNode(herb);
            onDropBegin(touch, {.rotation = 0, .scale = 1.2f});
            break;
        }
        break;
    case CAOSHI_STEP_YAO_PESTLE:
        if (getIsClickNode(ui("wan/bang"), at)) {
            HeadManager::getInstance()->removeClickHead();
            // The press alone decides: onTouchEnded checks which node was remembered, not where
            // the finger lifts.
            setClickNode(ui("wan/bang"));
        }
        break;
    case CAOSHI_STEP_YAO_BOWL:
        if (getIsClickNode(ui("wan/wan"), at)) {
            HeadManager::getInstance()->removeClickHead();
            setClickNode(ui("wan/wan"));
        }
        break;
    default: break;
    }
    // The panel is modal: what it does not take stays off the hall beneath.
    return true;
}

void CaoShiLuYaoView::onTouchMoved(Touch* touch, Event*) {
    if (getStep() == CAOSHI_STEP_YAO_HERBS && getDropNode()) onHerbMoved(touch);
}

void CaoShiLuYaoView::onHerbMoved(Touch* touch) {
    Node* herb = getDropNode();
    Sprite* ghost = getDropingView();
    Node* bowl = ui("wan/wan");
    Node* inBowl = ui("wan/wan_hou");
    if (ghost && ghost->isVisible() && bowl && getIsClickNode(bowl, getWorkingPoint(touch, kHerbTip))) {
        for (Node* slot : childrenOf(ui("xuyao"))) {
            // The three tags differ, so one herb can match one slot at most, and a slot already
            // ticked off is passed over.
            if (!isActive(slot) || slot->getTag() != herb->getTag()) continue;
            herb->setOpacity(0);
            // Hiding the ghost also closes the outer condition, so the remaining moves of this
            // drag cannot drop the herb again.
            ghost->setVisible(false);
            EffectManager::getInstance()->addDuiGou(slot);
            setNodeState(slot, NODE_CHOSEN);
            auto* picture = dynamic_cast<Sprite*>(herb);
            if (inBowl && picture) {
                Sprite* in = Sprite::createWithTexture(picture->getTexture());
                const Size s = inBowl->getContentSize();
                in->setPosition(s.width / 2, s.height / 2 + 100);
                // The copy lands among the children of wan_hou, which the pounding step fades out.
                inBowl->addChild(in);
                in->runAction(MoveTo::create(0.5f, Vec2(s.width / 2, s.height / 2)));
            }
        }
    }
    onDropMove(touch);
}

void CaoShiLuYaoView::onTouchEnded(Touch* touch, Event*) {
    const int step = getStep();
    if (step == CAOSHI_STEP_YAO_HERBS && getDropNode()) {
        Node* herb = getDropNode();
        bool waiting = false;
        // After the first and second matching herbs a slot is still active and the step stays;
        // after the third, the release brings on the pestle.
        for (Node* slot : childrenOf(ui("xuyao"))) waiting = waiting || isActive(slot);
        const bool fromTray = herb->getParent() == ui("yao");
        onDropEnd(touch);
        if (fromTray && !waiting) changeStep(CAOSHI_STEP_YAO_PESTLE);
        return;
    }
    Node* tapped = getClickNode();
    setClickNode(nullptr);
    if (!tapped) return;
    if (step == CAOSHI_STEP_YAO_PESTLE && tapped == ui("wan/bang")) changeStep(CAOSHI_STEP_YAO_POUND);
    else if (step == CAOSHI_STEP_YAO_BOWL && tapped == ui("wan/wan")) changeStep(CAOSHI_STEP_YAO_POUR);
}

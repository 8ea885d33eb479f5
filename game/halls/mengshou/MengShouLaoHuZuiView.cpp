/*
 * Holds the mouth's nodes that the dental tools work on and runs the brushing itself. onRun gives
 * the nodes their starting visibility or state, which the tools then change and test. At
 * MENGSHOU_STEP_SHUAYA the placed toothbrush can be dragged: it raises foam patch by patch, and
 * the hall moves to rinsing once the whole mouth is lathered.
 */
#include "halls/mengshou/MengShouLaoHuZuiView.h"

#include <cstdlib>
#include <string>

#include "fx/ParManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "views/HallLayout.h"
#include "views/NodeState.h"

namespace {
// Takes a plain function pointer, so the lambdas passed in cannot capture. A missing group is
// skipped.
void forEach(Node* group, void (*set)(Node*)) {
    if (group)
        for (Node* c : group->getChildren()) set(c);
}
}  // namespace

Node* MengShouLaoHuZuiView::item(const char* path) { return childAt(getUINode(), path); }

// Gives 0 without a hall, which equals no step, so brushing cannot start then.
int MengShouLaoHuZuiView::hallStep() {
    auto* hall = dynamic_cast<MengShouGuanView*>(getParent());
    return hall ? hall->getStep() : 0;
}

// The way a group is set here must match how the tools test it: breath, holes and yellow spots by
// visibility, stains, crumbs and tartar by state. Brush, paste and foam start in NODE_HIDDEN and
// become active later.
void MengShouLaoHuZuiView::onRun() {
    addGrayLayer();
    Node* ui = ReaderManager::getNodeFromStudio("3_laohu_zui.csb", ALIGN_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    forEach(item("kouqi"), [](Node* n) { n->setVisible(true); });
    forEach(item("junban"), [](Node* n) {
        setNodeState(n, NODE_ACTIVE);
        if (Node* drill = n->getChildByName("dianzuan")) drill->setVisible(false);
    });
    forEach(item("canzha"), [](Node* n) { setNodeState(n, NODE_ACTIVE); });
    forEach(item("dong"), [](Node* n) { n->setVisible(true); });
    forEach(item("jieshi"), [](Node* n) { setNodeState(n, NODE_ACTIVE); });
    forEach(item("huaiya"), [](Node* n) {
        if (!n->getChildren().empty()) n->getChildren().front()->setVisible(false);
    });
    forEach(item("xiuhaoya"), [](Node* n) { n->setVisible(false); });
    if (Node* water = item("shui")) setNodeState(water, NODE_ACTIVE);
    if (Node* brush = item("yashua")) setNodeState(brush, NODE_HIDDEN);
    if (Node* paste = item("yashua/yagao")) setNodeState(paste, NODE_HIDDEN);
    forEach(item("paopao"), [](Node* n) { setNodeState(n, NODE_HIDDEN); });
    forEach(item("huangya"), [](Node* n) { n->setVisible(true); });
}

// Shows the new tooth in its slot with the picture of the chosen number: addYa1(2) loads the file
// ending in ert_ya1_2.png.
void MengShouLaoHuZuiView::addYa(const char* slot, const char* stem, int n) {
    auto* tooth = dynamic_cast<Sprite*>(item(slot));
    if (!tooth) return;
    tooth->setVisible(true);
    tooth->setTexture(std::string(stem) + std::to_string(n) + ".png");
    ParManager::getInstance()->addWanChengXiaoParticle(tooth, true);
}

void MengShouLaoHuZuiView::addYa1(int n) { addYa("xiuhaoya/ya1", "ert_3/ert_laohu/ert_tanchu/kouqiang/ert_ya1_", n); }
void MengShouLaoHuZuiView::addYa2(int n) { addYa("xiuhaoya/ya2", "ert_3/ert_laohu/ert_tanchu/kouqiang/ert_ya2_", n); }

bool MengShouLaoHuZuiView::onTouchBegan(Touch* touch, Event*) {
    if (hallStep() != MENGSHOU_STEP_SHUAYA) return true;
    Node* brush = item("yashua");
    if (!brush || !getIsClickNode(brush, touch->getLocation())) return true;
    setDropNode(brush);
    onDropBegin(touch, {.picture = "ert_3/ert_laohu/ert_tanchu/sy/ert_yashua1.png", .scale = 1.2f});
    if (Sprite* ghost = getDropingView()) ghost->setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MengShouLaoHuZuiView::onTouchMoved(Touch* touch, Event*) {
    // The second test is needed because a missing brush and no drag are both null and would
    // compare equal.
    if (getDropNode() != item("yashua") || !getDropNode()) return;
    const Vec2 head = getWorkingPoint(touch, kBrushHead);
    if (Node* foam = item("paopao"))
        for (Node* patch : foam->getChildren()) {
            // Foam already raised has an opacity of 2 or more and is passed by, so its growth from
            // scale 0 is not restarted.
            if (patch->getOpacity() >= 2 || !getIsClickNode(patch, head)) continue;
            SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
            setNodeState(patch, NODE_ACTIVE);
            patch->setScale(0);
            patch->runAction(ScaleTo::create(0.3f, 1));
            // About one patch in three gets bubbles.
            if (lrand48() % 3 == 0)
                ParManager::getInstance()->addNodeParticle("ert_1/particle_pp.plist", patch, 0.5f, 0.5f);
        }
    onDropMove(touch);
}

void MengShouLaoHuZuiView::onTouchEnded(Touch* touch, Event*) {
    Node* drop = getDropNode();
    if (!drop) return;
    // Starts true and falls at the first patch still hidden, so brushing can be spread over
    // several drags. Foam without patches counts as lathered.
    bool lathered = true;
    if (Node* foam = item("paopao"))
        for (Node* patch : foam->getChildren()) lathered = lathered && patch->getOpacity() > 1;
    if (drop == item("yashua") && lathered) {
        setNodeState(drop, NODE_GONE);
        if (auto* hall = dynamic_cast<MengShouGuanView*>(getParent())) hall->changeStep(MENGSHOU_STEP_PENSHUI);
    }
    onDropEnd(touch);
}

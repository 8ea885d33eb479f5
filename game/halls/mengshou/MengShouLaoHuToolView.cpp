/*
 * Carries the tiger's dental care from the breath spray to the last rinse, by dragging tray tools
 * over the mouth close-up. The hall's step decides which tool may be picked up. While it is
 * dragged, the working methods change nodes of the close-up, and onToolDropEnded reads those same
 * nodes to see whether the step is done. Progress therefore lives in the visibility and state of
 * the mouth's nodes, not in fields here. The drill and the pliers differ: they move the hall on
 * from a timer or an action, once their animation has run.
 */
#include "halls/mengshou/MengShouLaoHuToolView.h"

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "halls/mengshou/FallAway.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/mengshou/MengShouLaoHuZuiView.h"
#include "views/HallLayout.h"
#include "views/HeadManager.h"

namespace {
// A row's name must equal the node's name under tool/tool1, because a picked node is looked up by
// it. The tip goes to getWorkingPoint and may lie outside 0 to 1, as the drill's 2.65 does. The
// pliers have one row for two steps, so the switches on t->step handle both pulls under
// MENGSHOU_STEP_QIANZI_1. A second step of 0 matches nothing, as the steps start at 1.
const MengShouLaoHuToolView::Tool kTools[] = {
    {{"kouqiqingxinji", MENGSHOU_STEP_KOUQI, {0.8f, 0.75f}}, 0},
    {{"dianzuan", MENGSHOU_STEP_DIANZUAN, {2.65f, -0.67f}}, 0},
    {{"gouzi", MENGSHOU_STEP_GOUZI, {0.8f, 0.8f}}, 0},
    {{"shigao", MENGSHOU_STEP_SHIGAO, {0.8f, -0.2f}}, 0},
    {{"yaxian", MENGSHOU_STEP_YAXIAN, {0.7f, 0.57f}}, 0},
    {{"qianzi", MENGSHOU_STEP_QIANZI_1, {0.7f, 0.7f}}, MENGSHOU_STEP_QIANZI_2},
    {{"xishuiqiang", MENGSHOU_STEP_XISHUI, {1.89f, -1.92f}}, 0},
    {{"yashua", MENGSHOU_STEP_YASHUA, {0.3f, 0.3f}}, 0},
    {{"yagao", MENGSHOU_STEP_YAGAO, {0.8f, -0.2f}}, 0},
    {{"penshuiqi", MENGSHOU_STEP_PENSHUI, {0.8f, 0.7f}}, 0},
};
// Picking up the breath spray or the water sprayer starts this loop, so both of their cases in
// onToolDropEnded have to stop it.
constexpr const char* kSprayLoop = "pentou.mp3";
// Runs from the moment a stain is hit until the timer in drill() stops it, whether or not the
// finger is still down.
constexpr const char* kDrillLoop = "ert_3/dianzuan.mp3";

// guideOn takes either of these two tests. Breath clouds and holes are done once hidden; stains,
// crumbs and tartar are done once they leave the active state.
bool shown(const Node* n) { return n->isVisible(); }
bool active(const Node* n) { return isActive(n); }
// A missing group counts as having nothing shown, so a step that waits for it to be cleared can
// still end.
bool anyShown(Node* group) {
    if (!group) return false;
    for (Node* c : group->getChildren())
        if (c->isVisible()) return true;
    return false;
}
}  // namespace

const MengShouLaoHuToolView::Tool* MengShouLaoHuToolView::tool(const std::string& name) {
    return trayToolNamed(kTools, name);
}

MengShouGuanView* MengShouLaoHuToolView::hall() { return dynamic_cast<MengShouGuanView*>(getParent()); }

MengShouLaoHuZuiView* MengShouLaoHuToolView::mouth() {
    MengShouGuanView* h = hall();
    return h ? h->getZuiView() : nullptr;
}

// Looks the mouth up through the hall on each call, so a close-up that is not there gives null
// rather than a stale pointer. Callers test for null.
Node* MengShouLaoHuToolView::item(const char* path) {
    MengShouLaoHuZuiView* m = mouth();
    return m ? m->item(path) : nullptr;
}

Node* MengShouLaoHuToolView::getTool(const char* name) { return childAt(getUINode(), std::string("tool/tool1/") + name); }

void MengShouLaoHuToolView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio("3_laohu_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    if (Node* tools = childAt(ui, "tool/tool1"))
        for (Node* t : tools->getChildren()) t->setVisible(false);
}

// Hides the whole tray first, then hands the tool of this step to addToolEffect. Steps without a
// row, such as MENGSHOU_STEP_YA_1, leave the tray empty.
void MengShouLaoHuToolView::changeStep(int step) {
    if (Node* tools = childAt(getUINode(), "tool/tool1"))
        for (Node* t : tools->getChildren()) t->setVisible(false);
    for (const Tool& t : kTools) {
        if (t.step != step && t.secondStep != step) continue;
        Node* n = getTool(t.name);
        // The pliers were set to NODE_GONE after the first tooth and must be active again for the
        // second. Tools with one step need no such reset.
        if (t.secondStep) setNodeState(n, NODE_ACTIVE);
        EffectManager::getInstance()->addToolEffect(n);
    }
}

// Puts a pointing hand on those children of the group that still need work, so a second drag in
// the same step does not point at finished ones.
void MengShouLaoHuToolView::guideOn(const char* group, bool (*wanted)(const Node*)) {
    if (Node* g = item(group))
        for (Node* c : g->getChildren())
            if (wanted(c)) HeadManager::getInstance()->addGuideHead(c, HEADPOSITION_TOP);
}

// Starts a drag if the picked node is the tool of the hall's current step, and returns false
// otherwise. At MENGSHOU_STEP_QIANZI_2 the pliers pass through their second step. Loops, particles
// and hands started here are tied to the drag, and onToolDropEnded has to undo the loop and the
// hands.
bool MengShouLaoHuToolView::onToolDropBegan(Touch* touch) {
    Node* picked = getClickNode();
    MengShouGuanView* h = hall();
    const Tool* t = picked ? tool(picked->getName()) : nullptr;
    if (!t || !h || (h->getStep() != t->step && h->getStep() != t->secondStep)) return false;
    setDropNode(picked);
    const bool isDrill = t->step == MENGSHOU_STEP_DIANZUAN;
    onDropBegin(touch, {.rotation = isDrill ? kDrillDown : 0.0f, .scale = 1.2f});
    Sprite* ghost = getDropingView();
    ParManager* par = ParManager::getInstance();
    HeadManager* hands = HeadManager::getInstance();
    switch (t->step) {
    case MENGSHOU_STEP_KOUQI:
        par->addNodeParticle("penshui.plist", ghost, 0.0f, 0.95f);
        SoundManager::getInstance()->playLoopEffect(kSprayLoop);
        guideOn("kouqi", shown);
        break;
    case MENGSHOU_STEP_DIANZUAN:
        if (ghost) {
            // aimDrill turns the picture during the drag, and a node rotates about its anchor, so
            // the anchor is moved to the centre. The negative order draws the first child behind
            // the picture.
            ghost->setAnchorPoint(Vec2(0.5f, 0.5f));
            if (!ghost->getChildren().empty()) ghost->getChildren().front()->setLocalZOrder(-1);
        }
        guideOn("junban", active);
        break;
    case MENGSHOU_STEP_GOUZI: guideOn("canzha", active); break;
    case MENGSHOU_STEP_SHIGAO:
        par->addNodeParticle("ert_3/particle_baise.plist", ghost, 0.02f, 0.1f);
        guideOn("dong", shown);
        break;
    case MENGSHOU_STEP_YAXIAN: guideOn("jieshi", active); break;
    case MENGSHOU_STEP_QIANZI_1:
        // Both pulls arrive in this case, so the hall's step, not t->step, tells which bad tooth
        // to point at.
        hands->addGuideHead(item(h->getStep() == MENGSHOU_STEP_QIANZI_1 ? "huaiya/huaiya1" : "huaiya/huaiya2"),
                            HEADPOSITION_TOP);
        break;
    case MENGSHOU_STEP_XISHUI: hands->addGuideHead(item("shui"), HEADPOSITION_TOP); break;
    case MENGSHOU_STEP_YASHUA: hands->addGuideHead(item("yashua"), HEADPOSITION_TOP); break;
    case MENGSHOU_STEP_YAGAO: hands->addGuideHead(item("yashua/yagao"), HEADPOSITION_TOP); break;
    case MENGSHOU_STEP_PENSHUI:
        par->addNodeParticle("ert_3/particle_shui.plist", ghost, 0.0f, 0.9f);
        SoundManager::getInstance()->playLoopEffect(kSprayLoop);
        break;
    default: break;
    }
    return true;
}

// Works at the tool's tip and then moves the picture. Methods that finish their work within a drag
// hide the picture, and the test on its visibility then stops further work until the next drag.
void MengShouLaoHuToolView::onToolDropMoved(Touch* touch) {
    Sprite* ghost = getDropingView();
    Node* drop = getDropNode();
    if (!drop || !ghost || !ghost->isVisible()) return;
    const Tool* t = tool(drop->getName());
    if (t) {
        // The aim is settled before the tip is chosen, so the move that turns the drill already
        // uses the tip for its new direction.
        if (t->step == MENGSHOU_STEP_DIANZUAN) aimDrill(touch);
        const bool turned = t->step == MENGSHOU_STEP_DIANZUAN && ghost->getOpacity() == NODE_CHOSEN;
        const Vec2 at = getWorkingPoint(touch, turned ? kDrillTipUp : t->tip);
        switch (t->step) {
        case MENGSHOU_STEP_KOUQI: spray(at); break;
        case MENGSHOU_STEP_DIANZUAN: drill(at); break;
        case MENGSHOU_STEP_GOUZI: pick(at); break;
        case MENGSHOU_STEP_SHIGAO: fill(at); break;
        case MENGSHOU_STEP_YAXIAN: floss(at); break;
        case MENGSHOU_STEP_QIANZI_1: pull(at); break;
        case MENGSHOU_STEP_XISHUI: suck(at); break;
        case MENGSHOU_STEP_YASHUA: placeBrush(at); break;
        case MENGSHOU_STEP_YAGAO: paste(at); break;
        case MENGSHOU_STEP_PENSHUI: rinse(at); break;
        default: break;
        }
    }
    onDropMove(touch);
}

// Hiding a cloud is also the record that it is gone: onToolDropEnded asks anyShown for this group.
// One drag can clear several clouds.
void MengShouLaoHuToolView::spray(const Vec2& at) {
    Node* clouds = item("kouqi");
    if (!clouds) return;
    for (Node* cloud : clouds->getChildren()) {
        if (!getIsClickNodeRect(cloud, at, 50)) continue;
        HeadManager::getInstance()->removeGuideHead(cloud);
        cloud->setVisible(false);
        ParManager::getInstance()->addWanChengXiaoParticle(cloud, true);
    }
}

// The picture's opacity keeps the aim; between the two lines it stays.
void MengShouLaoHuToolView::aimDrill(Touch* touch) {
    // The gap between the two limits keeps the drill from flipping back and forth near one line.
    // With a window 768 high, it turns up at y 512 or above and down again below 256; at 400 it
    // keeps its aim. The opacity changes at once while the rotation takes 0.2 seconds, so the same
    // turn is not started twice.
    Sprite* ghost = getDropingView();
    const float h = Director::getInstance()->getWinSize().height, y = touch->getLocation().y;
    if (ghost->getOpacity() == NODE_ACTIVE && y >= h * 2 / 3) {
        ghost->runAction(RotateTo::create(0.2f, kDrillUp));
        ghost->setOpacity(NODE_CHOSEN);
    } else if (ghost->getOpacity() == NODE_CHOSEN && y < h / 3) {
        ghost->runAction(RotateTo::create(0.2f, kDrillDown));
        ghost->setOpacity(NODE_ACTIVE);
    }
}

// Drills one stain in place of the dragged picture: the drill inside the stain's own node is shown
// and shakes by flipping its first child every 0.1 seconds. The step is changed by the timer
// below, which is why onToolDropEnded has no case for this tool.
void MengShouLaoHuToolView::drill(const Vec2& at) {
    Node* stains = item("junban");
    if (!stains) return;
    for (Node* stain : stains->getChildren()) {
        if (!isActive(stain) || !getIsClickNode(stain, at)) continue;
        HeadManager::getInstance()->removeGuideHead();
        // The tray's drill is out of use while the stain is worked on; the timer makes it active
        // again if stains remain.
        setNodeState(getTool("dianzuan"), NODE_GONE);
        getDropingView()->setVisible(false);
        // Takes the stain out of the active state at once, so another hit passes it by and
        // noneActive no longer counts it.
        setNodeState(stain, NODE_CHOSEN);
        Node* work = stain->getChildByName("dianzuan");
        if (work) {
            work->setVisible(true);
            if (!work->getChildren().empty()) {
                Node* bit = work->getChildren().front();
                ParManager::getInstance()->addNodeParticle("ert_3/particle_huang.plist", bit, 0.5f, 0.0f);
                bit->runAction(RepeatForever::create(
                    Sequence::create(CallFunc::create([bit] { bit->setScaleX(-1); }), DelayTime::create(0.1f),
                                     CallFunc::create([bit] { bit->setScaleX(1); }), DelayTime::create(0.1f))));
            }
        }
        SoundManager::getInstance()->playLoopEffect(kDrillLoop);
        after(kDrillTime, [this, stain, work] {
            if (work) work->setVisible(false);
            SoundManager::getInstance()->stopLoopEffect(kDrillLoop);
            stain->runAction(Spawn::create(FadeTo::create(0.5f, 0), MoveBy::create(0.5f, Vec2(0, -100))));
            // With three stains, the first two timers give the drill back and the third moves on
            // to the hook.
            if (noneActive(item("junban"))) {
                if (MengShouGuanView* h = hall()) h->changeStep(MENGSHOU_STEP_GOUZI);
            } else {
                setNodeState(getTool("dianzuan"), NODE_ACTIVE);
            }
        });
        return;  // one stain a drag
    }
}

// The loop does not stop at the first hit, so one drag can take out several crumbs. The step ends
// when no crumb is active, so fallAway has to take the crumb out of that state.
void MengShouLaoHuToolView::pick(const Vec2& at) {
    Node* crumbs = item("canzha");
    if (!crumbs) return;
    for (Node* crumb : crumbs->getChildren()) {
        if (!isActive(crumb) || !getIsClickNode(crumb, at)) continue;
        HeadManager::getInstance()->removeGuideHead(crumb);
        SoundManager::getInstance()->playEffect("ert_3/gouzi.mp3");
        getDropingView()->runAction(Sequence::create(RotateTo::create(0.4f, -10), RotateTo::create(0.4f, 0)));
        fallAway(crumb);
    }
}

// Holes are tracked by visibility, like the breath clouds: hiding one is what lets onToolDropEnded
// go on to the floss.
void MengShouLaoHuToolView::fill(const Vec2& at) {
    Node* holes = item("dong");
    if (!holes) return;
    for (Node* hole : holes->getChildren()) {
        if (!getIsClickNode(hole, at)) continue;
        HeadManager::getInstance()->removeGuideHead(hole);
        hole->setVisible(false);
        ParManager::getInstance()->addWanChengXiaoParticle(hole, true);
    }
}

// Tartar goes the way of the crumbs, by state and fallAway, and the step ends when none of it is
// active.
void MengShouLaoHuToolView::floss(const Vec2& at) {
    Node* tartar = item("jieshi");
    if (!tartar) return;
    for (Node* bit : tartar->getChildren()) {
        if (!isActive(bit) || !getIsClickNode(bit, at)) continue;
        HeadManager::getInstance()->removeGuideHead(bit);
        SoundManager::getInstance()->playEffect("ert_3/yaxian.mp3");
        fallAway(bit);
    }
}

// Pulls the tooth that belongs to the hall's step. The tooth leaves the active state right away,
// which blocks a second pull and tells onToolDropEnded to put the pliers away. The step changes
// only after the animation.
void MengShouLaoHuToolView::pull(const Vec2& at) {
    MengShouGuanView* h = hall();
    if (!h) return;
    const bool first = h->getStep() == MENGSHOU_STEP_QIANZI_1;
    Node* tooth = item(first ? "huaiya/huaiya1" : "huaiya/huaiya2");
    if (!tooth || !isActive(tooth) || !getIsClickNode(tooth, at)) return;
    SoundManager::getInstance()->playEffect("ert_3/niuyachi.mp3");
    HeadManager::getInstance()->removeGuideHead();
    getDropingView()->setVisible(false);
    if (!tooth->getChildren().empty()) tooth->getChildren().front()->setVisible(true);
    setNodeState(tooth, NODE_CHOSEN);
    const int next = first ? MENGSHOU_STEP_YA_1 : MENGSHOU_STEP_YA_2;
    // The wiggle takes 1.2 seconds and the drop 0.5, so the tray of new teeth is asked for about
    // 1.7 seconds after the hit, when the old tooth is already hidden.
    tooth->runAction(Sequence::create(
        RotateTo::create(0.3f, 30), RotateTo::create(0.6f, -30), RotateTo::create(0.3f, 0),
        CallFunc::create([] { SoundManager::getInstance()->playEffect("ert_3/baya.mp3"); }),
        MoveBy::create(0.5f, Vec2(0, -100)), Hide::create(), CallFunc::create([this, next] {
            if (MengShouGuanView* hv = hall()) hv->changeStep(next);
        })));
}

// Marks the water as used so that the end of the drag can move on to the toothbrush; the fade and
// the suction animation, one second each, play on meanwhile.
void MengShouLaoHuToolView::suck(const Vec2& at) {
    Node* water = item("shui");
    if (!water || !isActive(water) || !getIsClickNode(water, at)) return;
    getDropingView()->setVisible(false);
    HeadManager::getInstance()->removeGuideHead();
    SoundManager::getInstance()->playEffect("ert_3/xishui.mp3");
    setNodeState(water, NODE_CHOSEN);
    water->runAction(FadeTo::create(1.0f, 0));
    Node* slurp = ReaderManager::getActionNodeFromStudio("3_laohu_zui_xishuiqi_animate.csb", ALIGN_NONE, SCALE_NONE, false);
    if (slurp && getUINode()) {
        getUINode()->addChild(slurp);
        slurp->runAction(Sequence::create(DelayTime::create(1.0f), RemoveSelf::create()));
    }
}

// The brush waits in the mouth in NODE_HIDDEN, and an opacity of 2 or more means it is already in
// place. Making it active is what onToolDropEnded checks for.
void MengShouLaoHuToolView::placeBrush(const Vec2& at) {
    Node* brush = item("yashua");
    if (!brush || brush->getOpacity() >= 2 || !getIsClickNode(brush, at)) return;
    HeadManager::getInstance()->removeGuideHead();
    getDropingView()->setVisible(false);
    setNodeState(brush, NODE_ACTIVE);
    ParManager::getInstance()->addWanChengXiaoParticle(brush, true);
}

// The paste is a child of the placed brush. The tube stays on the finger after a hit, and the
// opacity test makes later moves do nothing.
void MengShouLaoHuToolView::paste(const Vec2& at) {
    Node* blob = item("yashua/yagao");
    if (!blob || blob->getOpacity() >= 2 || !getIsClickNode(blob, at)) return;
    HeadManager::getInstance()->removeGuideHead();
    setNodeState(blob, NODE_ACTIVE);
    ParManager::getInstance()->addWanChengXiaoParticle(blob, true);
}

// Washes away two things in one step: yellow spots are hidden, and foam that brushing made active
// falls off. Both groups must be clear before the tiger is done.
void MengShouLaoHuToolView::rinse(const Vec2& at) {
    if (Node* yellow = item("huangya"))
        for (Node* spot : yellow->getChildren()) {
            if (!getIsClickNode(spot, at)) continue;
            SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
            spot->setVisible(false);
        }
    if (Node* foam = item("paopao"))
        for (Node* patch : foam->getChildren()) {
            if (!isActive(patch) || !getIsClickNode(patch, at)) continue;
            patch->removeAllChildren();
            fallAway(patch);
        }
}

// Ends a drag: takes the hands away, tests whether the tool's work is complete and lets onDropEnd
// close the drag. With work left, finish does nothing, and the tool can be dragged again in the
// same step.
void MengShouLaoHuToolView::onToolDropEnded(Touch* touch) {
    Node* drop = getDropNode();
    if (!drop) return;
    HeadManager::getInstance()->removeGuideHead();
    const Tool* t = tool(drop->getName());
    MengShouGuanView* h = hall();
    if (t && h) switch (t->step) {
        case MENGSHOU_STEP_KOUQI:
            SoundManager::getInstance()->stopLoopEffect(kSprayLoop);
            finish(drop, !anyShown(item("kouqi")), MENGSHOU_STEP_DIANZUAN);
            break;
        case MENGSHOU_STEP_GOUZI: finish(drop, noneActive(item("canzha")), MENGSHOU_STEP_SHIGAO); break;
        case MENGSHOU_STEP_SHIGAO: finish(drop, !anyShown(item("dong")), MENGSHOU_STEP_YAXIAN); break;
        case MENGSHOU_STEP_YAXIAN: finish(drop, noneActive(item("jieshi")), MENGSHOU_STEP_QIANZI_1); break;
        case MENGSHOU_STEP_QIANZI_1: {
            Node* tooth = item(h->getStep() == MENGSHOU_STEP_QIANZI_1 ? "huaiya/huaiya1" : "huaiya/huaiya2");
            // The tooth's own pulling changes the step once it is out.
            if (tooth && !isActive(tooth)) setNodeState(drop, NODE_GONE);
            break;
        }
        case MENGSHOU_STEP_XISHUI: finish(drop, !isActive(item("shui")), MENGSHOU_STEP_YASHUA); break;
        case MENGSHOU_STEP_YASHUA: finish(drop, isActive(item("yashua")), MENGSHOU_STEP_YAGAO); break;
        case MENGSHOU_STEP_YAGAO: finish(drop, isActive(item("yashua/yagao")), MENGSHOU_STEP_SHUAYA); break;
        case MENGSHOU_STEP_PENSHUI:
            SoundManager::getInstance()->stopLoopEffect(kSprayLoop);
            finish(drop, !anyShown(item("huangya")) && noneActive(item("paopao")), MENGSHOU_STEP_LAOHU_DONE);
            break;
        default: break;
        }
    onDropEnd(touch);
}

// Puts the used tool out of action before the hall moves on. The step to go to is passed in by the
// caller, so the order of care is spread over these calls.
void MengShouLaoHuToolView::finish(Node* used, bool done, int next) {
    if (!done) return;
    setNodeState(used, NODE_GONE);
    if (MengShouGuanView* h = hall()) h->changeStep(next);
}

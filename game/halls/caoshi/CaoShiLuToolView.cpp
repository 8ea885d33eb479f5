/*
 * Carries out the giraffe's care with the tools of its tray. A drag starts in onToolDropBegan if
 * the hall's step allows the tool, onToolDropMoved then hands its working point to rub, clean or
 * paint, and onToolDropEnded asks the hall for the next step once the work is done. Progress lives
 * in the layout itself: a child of "yao" or "mao" with opacity below 2 is still to be treated, one
 * at 2 is finished. The view has to be a direct child of the hall, because without it no tool can
 * be picked up or tapped.
 */
#include "halls/caoshi/CaoShiLuToolView.h"

#include "fx/ParManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiListView.h"
#include "paint/DrawManager.h"
#include "state/DataManager.h"
#include "views/HallLayout.h"
#include "views/HeadManager.h"

namespace {
// The tools each step lights up.
const struct {
    int step;
    // Unused places are null, which changeStep skips; a step with more than three tools needs a
    // larger array.
    const char* tools[3];
} kLit[] = {
    {CAOSHI_STEP_LU_MEDICINE, {"yao"}},
    {CAOSHI_STEP_LU_OINTMENT, {"tuyao"}},
    {CAOSHI_STEP_LU_COAT, {"zhifaqi"}},
    {CAOSHI_STEP_LU_PAINT, {"huabi", "yifu", "next"}},
};

const std::vector<Node*>& childrenOf(Node* group) {
    static const std::vector<Node*> none;
    return group ? group->getChildren() : none;
}

// True for an empty or missing group too, so a layout without these nodes lets the step pass
// instead of holding the child there.
bool allAbove(Node* group, int opacity) {
    for (Node* c : childrenOf(group))
        if (c->getOpacity() <= opacity) return false;
    return true;
}

// pattern(1) is the same picture as kSpots, the giraffe's own spots; pattern(3) ends in
// ert_bandian3.png.
std::string pattern(int n) { return "ert_1/ert_changjinglu/ert_st/ert_bandian" + std::to_string(n) + ".png"; }
}  // namespace

void CaoShiLuToolView::onRun() {
    Node* layout = ReaderManager::getNodeFromStudio("1_lu_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!layout) return;
    setUINode(layout);
    addChild(layout);
    // The finish button stays hidden until changeStep lights it for the painting step.
    if (Node* next = tool("next")) next->setVisible(false);
}

void CaoShiLuToolView::onExit() {
    // The painted spots are kept by the painter for the whole run; the next
    // visit starts with the giraffe's own.
    DrawManager::getInstance()->clearDrawImage(kSpots);
    ToolView::onExit();
}

CaoShiGuanView* CaoShiLuToolView::hall() { return dynamic_cast<CaoShiGuanView*>(getParent()); }

Node* CaoShiLuToolView::lu(const char* path) {
    CaoShiGuanView* h = hall();
    return h ? h->node(std::string("lu/") + path) : nullptr;
}

Node* CaoShiLuToolView::tool(const char* name) { return childAt(getUINode(), std::string("tool/tool1/") + name); }

// Darkens the whole tray first and then lights the tools of the step, so a step without a row in
// kLit leaves them all dark.
void CaoShiLuToolView::changeStep(int step) {
    for (Node* t : childrenOf(childAt(getUINode(), "tool/tool1"))) t->setColor(Color3B::BLACK);
    for (const auto& lit : kLit) {
        if (lit.step != step) continue;
        for (const char* name : lit.tools) {
            Node* t = name ? tool(name) : nullptr;
            if (!t) continue;
            t->setVisible(true);
            t->setColor(Color3B::WHITE);
            ParManager::getInstance()->addChuXianParticle(t);
        }
    }
}

// Uses the same limit of 2 as rub and clean, so picking a tool up again points only at what is
// left to do.
void CaoShiLuToolView::guideOn(const char* group) {
    for (Node* c : childrenOf(lu(group)))
        if (c->getOpacity() < 2) HeadManager::getInstance()->addGuideHead(c, HEADPOSITION_TOP);
}

// Both step and name must match, since the dark tools of other steps are still in the tray; a
// false return means no drag was begun here.
bool CaoShiLuToolView::onToolDropBegan(Touch* touch) {
    CaoShiGuanView* h = hall();
    Node* picked = getClickNode();
    if (!h || !picked) return false;
    const std::string& name = picked->getName();
    const int step = h->getStep();
    if (step == CAOSHI_STEP_LU_OINTMENT && name == "tuyao") {
        setDropNode(picked);
        onDropBegin(touch, {.picture = "ert_1/ert_changjinglu/sy/ert_dao1.png", .rotation = 0, .scale = 1.2f});
        // The other two pieces are children of the floating picture, so they travel with it.
        if (Sprite* ghost = getDropingView()) {
            for (const auto& [part, at] : {std::pair{"ert_1/ert_changjinglu/sy/ert_dao2.png", Vec2(86.7f, 50.2f)},
                                           std::pair{"ert_1/ert_changjinglu/sy/ert_dao3.png", Vec2(174, 51.6f)}})
                if (Sprite* s = Sprite::create(part)) {
                    s->setPosition(at);
                    ghost->addChild(s);
                }
            ParManager::getInstance()->addNodeParticle("ert_1/particle_yao.plist", ghost, 0, 0.59f);
        }
        guideOn("yao");
        return true;
    }
    if (step == CAOSHI_STEP_LU_COAT && name == "zhifaqi") {
        setDropNode(picked);
        onDropBegin(touch, {.picture = "ert_1/ert_changjinglu/sy/ert_zhifaqi.png", .rotation = 0, .scale = 0.7f});
        guideOn("mao");
        // Runs for the length of the drag; onToolDropEnded stops it under the same name.
        SoundManager::getInstance()->playLoopEffect(kCoatLoop);
        if (Node* fluff = ParManager::getInstance()->addNodeParticle("ert_1/particle_m.plist", getDropingView(), 0.55f, 0.77f))
            fluff->setLocalZOrder(-1);
        return true;
    }
    if (step == CAOSHI_STEP_LU_PAINT && name == "huabi") {
        // The list is switched to the patterns and then hidden for the stroke; onToolDropEnded
        // shows it again, so the child can choose another pattern between strokes.
        h->addList(CAOSHI_LIST_HUABI);
        addExitAction(TOOL_COME_ROTAION_DOWN);
        if (Node* list = h->getList()) list->setVisible(false);
        setDropNode(picked);
        onDropBegin(touch, {.picture = "ert_1/ert_changjinglu/sy/ert_bi.png", .rotation = 0, .scale = 1.2f});
        // The stroke starts under the brush's tip, not the finger: a band
        // from the finger would paint where the brush never went.
        DrawManager::getInstance()->onDrawBegan(getWorkingPoint(touch, kBrushTip));
        return true;
    }
    return false;
}

void CaoShiLuToolView::onToolDropMoved(Touch* touch) {
    Sprite* ghost = getDropingView();
    Node* dropped = getDropNode();
    if (!ghost || !dropped || !ghost->isVisible()) return;
    const std::string& name = dropped->getName();
    if (name == "tuyao") rub(getWorkingPoint(touch, kOintmentTip));
    else if (name == "zhifaqi") clean(getWorkingPoint(touch, kCoatTip));
    else if (name == "huabi") paint(getWorkingPoint(touch, kBrushTip));
    onDropMove(touch);
}

void CaoShiLuToolView::rub(const Vec2& p) {
    for (Node* spot : childrenOf(lu("yao"))) {
        if (spot->getOpacity() >= 2 || !getIsClickNode(spot, p)) continue;
        SoundManager::getInstance()->playEffect("ert_1/diyaoshui.mp3");
        HeadManager::getInstance()->removeGuideHead(spot);
        setNodeState(spot, NODE_ACTIVE);
        // The spot counts as treated only when the fade ends, about 2.5 seconds after the touch.
        // An opacity of 2 out of 255 can hardly be seen, so it serves as a mark and not as a
        // picture.
        spot->runAction(Sequence::create(DelayTime::create(2.0f), FadeTo::create(0.5f, 2)));
    }
}

void CaoShiLuToolView::clean(const Vec2& p) {
    for (Node* patch : childrenOf(lu("mao"))) {
        if (patch->getOpacity() >= 2 || !getIsClickNode(patch, p)) continue;
        HeadManager::getInstance()->removeGuideHead(patch);
        setNodeState(patch, NODE_ACTIVE);
        patch->runAction(FadeTo::create(0.5f, 2));
        // Patches and stains are paired by tag: cleaning the patch tagged 3 fades out every stain
        // tagged 3.
        for (Node* stain : childrenOf(lu("ban")))
            if (stain->getTag() == patch->getTag()) stain->runAction(FadeTo::create(0.5f, 0));
    }
}

void CaoShiLuToolView::paint(const Vec2& p) {
    auto* spots = dynamic_cast<Sprite*>(lu("bandian"));
    if (!spots) return;
    // The pattern is looked up at each move, and DataManager holds the number last chosen in the
    // list.
    DrawManager::getInstance()->drawImage(spots, p, kSpots, pattern(DataManager::getInstance()->getLuHuaBi()),
                                          DRAWTYPE_COPY, kBrushRadius, true);
}

void CaoShiLuToolView::onToolDropEnded(Touch* touch) {
    Node* dropped = getDropNode();
    if (!dropped) return;
    const std::string name = dropped->getName();
    CaoShiGuanView* h = hall();
    if (name == "tuyao") {
        HeadManager::getInstance()->removeGuideHead();
        // Tested only when the tool is let go. If the last spot is still waiting for its fade, the
        // step stays, and the next drag that ends after it moves on.
        if (h && allAbove(lu("yao"), 1)) h->changeStep(CAOSHI_STEP_LU_COAT);
    } else if (name == "zhifaqi") {
        SoundManager::getInstance()->stopLoopEffect(kCoatLoop);
        HeadManager::getInstance()->removeGuideHead();
        if (h && allAbove(lu("mao"), 1)) h->changeStep(CAOSHI_STEP_LU_PAINT);
    } else if (name == "huabi") {
        // Closes the stroke that onToolDropBegan opened with onDrawBegan.
        DrawManager::getInstance()->onDrawEnd();
        addComeAction(TOOL_COME_ROTAION_UP);
        if (h && h->getList()) h->getList()->setVisible(true);
    }
    onDropEnd(touch);
}

// Medicine and clothes answer only in their own step; the medicine opens the panel step, while the
// clothes just change the list and leave the step alone.
void CaoShiLuToolView::onToolClick(Touch*) {
    CaoShiGuanView* h = hall();
    Node* c = getClickNode();
    if (!h || !c) return;
    const std::string& name = c->getName();
    if (name == "yao" && h->getStep() == CAOSHI_STEP_LU_MEDICINE) h->changeStep(CAOSHI_STEP_LU_PANEL);
    else if (name == "yifu" && h->getStep() == CAOSHI_STEP_LU_PAINT) h->addList(CAOSHI_LIST_YIFU);
    else if (name == "next") h->changeStep(CAOSHI_STEP_LU_DONE);
}

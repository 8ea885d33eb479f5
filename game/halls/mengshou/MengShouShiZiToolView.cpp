/*
 * Grooms the lion by dragging tools over it. A drag is accepted only for the tool of the hall's
 * present step; each move works on the lion's nodes under the tool's head, and the release checks
 * whether the job is done and, if so, moves the hall to the next step. Progress lives in the state
 * of the lion's nodes, not in fields here, so a job left half done goes on with the next drag. The
 * magnifier alone is tapped, and opens the close-up instead.
 */
#include "halls/mengshou/MengShouShiZiToolView.h"

#include <cstdlib>

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "halls/mengshou/FallAway.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/mengshou/MengShouShiZiChongZiView.h"
#include "views/HallLayout.h"
#include "views/HeadManager.h"

namespace {
// fangdajing has no row, so tool() gives null for it and onToolDropBegan() refuses to drag it. The
// names must match the nodes under tool/tool1, since a picked node is looked up by its name.
const MengShouShiZiToolView::Tool kTools[] = {
    {"jiandao", MENGSHOU_STEP_JIANDAO, nullptr, {0.7f, 0.7f}},
    {"muyulu", MENGSHOU_STEP_MUYULU, "ert_3/ert_shizi/ert_tanchu/sy/ert_muyu1.png", {0.3f, 0.3f}},
    {"pentou", MENGSHOU_STEP_PENTOU, nullptr, {0.55f, 0.5f}},
    {"chuifengji", MENGSHOU_STEP_CHUIFENGJI, nullptr, {0.7f, 0.4f}},
    {"shuzi", MENGSHOU_STEP_SHUZI, "ert_3/ert_shizi/ert_tanchu/sy/ert_shuzi1.png", {0.53f, 0.45f}},
};
// The tool each step brings in; the magnifier is tapped, not dragged.
const struct {
    int step;
    const char* tool;
} kPresent[] = {
    {MENGSHOU_STEP_JIANDAO, "jiandao"},       {MENGSHOU_STEP_MUYULU, "muyulu"},
    {MENGSHOU_STEP_PENTOU, "pentou"},         {MENGSHOU_STEP_FANGDAJING, "fangdajing"},
    {MENGSHOU_STEP_CHUIFENGJI, "chuifengji"}, {MENGSHOU_STEP_SHUZI, "shuzi"},
};
constexpr const char* kShower = "pentou.mp3";
constexpr const char* kDryer = "chuifengji.mp3";
// Names the comb's particle on the dragged picture, so that comb() can find it again on each move.
constexpr const char* kLooseHair = "shuzi_par";

// False for a missing group too, so the negated tests in onToolDropEnded() count a missing group
// as finished.
bool anyWith(Node* group, bool (*test)(const Node*)) {
    if (!group) return false;
    for (Node* c : group->getChildren())
        if (test(c)) return true;
    return false;
}
// Opacity runs from 0 to 255: 0 or 1 counts as still hidden, 2 as shown. lather() and rinse() use
// the same limit when they pick what to reveal.
bool unrevealed(const Node* n) { return n->getOpacity() < 2; }
}  // namespace

const MengShouShiZiToolView::Tool* MengShouShiZiToolView::tool(const std::string& name) {
    for (const Tool& t : kTools)
        if (name == t.name) return &t;
    return nullptr;
}

MengShouGuanView* MengShouShiZiToolView::hall() { return dynamic_cast<MengShouGuanView*>(getParent()); }

// The lion belongs to the hall's layout, not to this tray's. Null when this view is not under a
// MengShouGuanView, so code that walks the children tests the result first.
Node* MengShouShiZiToolView::lion(const char* path) {
    MengShouGuanView* h = hall();
    return h ? childAt(childAt(h->getUINode(), "shizi"), path) : nullptr;
}

Node* MengShouShiZiToolView::getTool(const char* name) { return childAt(getUINode(), std::string("tool/tool1/") + name); }

void MengShouShiZiToolView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio("3_shizi_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    if (Node* tools = childAt(ui, "tool/tool1"))
        for (Node* t : tools->getChildren()) t->setVisible(false);
}

void MengShouShiZiToolView::changeStep(int step) {
    for (const auto& p : kPresent)
        if (p.step == step) EffectManager::getInstance()->addToolEffect(getTool(p.tool));
}

bool MengShouShiZiToolView::onToolDropBegan(Touch* touch) {
    Node* picked = getClickNode();
    MengShouGuanView* h = hall();
    const Tool* t = picked ? tool(picked->getName()) : nullptr;
    // Refusing here keeps a tool from working outside its step, for example the comb while the
    // lion is still being rinsed.
    if (!t || !h || h->getStep() != t->step) return false;
    // The later drag handlers know the tool only by this node's name.
    setDropNode(picked);
    onDropBegin(touch, {.picture = t->picture ? t->picture : "", .scale = 1.2f});
    Sprite* ghost = getDropingView();
    ParManager* par = ParManager::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    switch (t->step) {
    case MENGSHOU_STEP_JIANDAO:
        if (Node* tufts = lion("toufa"))
            for (Node* tuft : tufts->getChildren())
                if (isActive(tuft)) HeadManager::getInstance()->addGuideHead(tuft, HEADPOSITION_TOP);
        break;
    case MENGSHOU_STEP_PENTOU:
        par->addNodeParticle("particle/huazhuang/pentou.plist", ghost, 0.25f, 0.7f);
        sound->playLoopEffect(kShower);
        break;
    case MENGSHOU_STEP_CHUIFENGJI:
        if (Node* air = par->addNodeParticle("particle/huazhuang/chuifengji.plist", ghost, 0.1f, 0.6f)) {
            air->setRotation(-100);
            air->setLocalZOrder(-1);
        }
        sound->playLoopEffect(kDryer);
        break;
    case MENGSHOU_STEP_SHUZI:
        if (Node* hair = par->addNodeParticle("ert_3/particle_zamao.plist", ghost, 0.27f, 0.65f)) {
            hair->setLocalZOrder(-1);
            hair->setVisible(false);
            hair->setName(kLooseHair);
        }
        if (Node* fur = lion("luanfa"))
            for (Node* f : fur->getChildren())
                if (isActive(f)) HeadManager::getInstance()->addGuideHead(f, HEADPOSITION_TOP);
        break;
    default:
        break;
    }
    return true;
}

void MengShouShiZiToolView::onToolDropMoved(Touch* touch) {
    Sprite* ghost = getDropingView();
    Node* drop = getDropNode();
    if (!drop || !ghost || !ghost->isVisible()) return;
    if (const Tool* t = tool(drop->getName())) {
        const Vec2 at = getWorkingPoint(touch, t->head);
        switch (t->step) {
        case MENGSHOU_STEP_JIANDAO: cut(at); break;
        case MENGSHOU_STEP_MUYULU: lather(at); break;
        case MENGSHOU_STEP_PENTOU: rinse(at); break;
        case MENGSHOU_STEP_CHUIFENGJI: dry(at); break;
        case MENGSHOU_STEP_SHUZI: comb(at); break;
        default: break;
        }
    }
    onDropMove(touch);
}

void MengShouShiZiToolView::cut(const Vec2& at) {
    Node* tufts = lion("toufa");
    if (!tufts) return;
    for (Node* tuft : tufts->getChildren()) {
        if (!isActive(tuft) || !getIsClickNode(tuft, at)) continue;
        HeadManager::getInstance()->removeGuideHead(tuft);
        fallAway(tuft);
        // The sequence belongs to the dragged picture itself, so the bare pointer in the callbacks
        // is used only while that picture runs its actions. The two textures, 0.2 seconds apart,
        // make one snip.
        if (Sprite* ghost = getDropingView())
            ghost->runAction(Sequence::create(
                CallFunc::create([ghost] { ghost->setTexture("ert_3/ert_shizi/ert_tanchu/sy/ert_jiandao2.png"); }),
                DelayTime::create(0.2f),
                CallFunc::create([ghost] { ghost->setTexture("ert_3/ert_shizi/ert_tanchu/sy/ert_jiandao1.png"); }),
                DelayTime::create(0.2f)));
        SoundManager::getInstance()->playEffect("sound/jiandao.mp3");
        // The tag pairs a tuft with its mats: cutting a tuft tagged 3 fades each mat tagged 3 out
        // over half a second.
        if (Node* mats = lion("bingmao"))
            for (Node* m : mats->getChildren())
                if (m->getTag() == tuft->getTag()) m->runAction(FadeTo::create(0.5f, 0));
    }
}

void MengShouShiZiToolView::lather(const Vec2& at) {
    Node* foam = lion("paopao");
    if (!foam) return;
    for (Node* patch : foam->getChildren()) {
        // Foam already shown is skipped, so rubbing the same spot neither restarts its growth nor
        // adds more bubbles.
        if (patch->getOpacity() >= 2 || !getIsClickNode(patch, at)) continue;
        SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
        setNodeState(patch, NODE_ACTIVE);
        // ScaleTo starts from the present scale, so the patch has to be at zero first to be seen
        // growing.
        patch->setScale(0);
        patch->runAction(ScaleTo::create(0.3f, 1));
        if (lrand48() % 3 == 0) ParManager::getInstance()->addNodeParticle("ert_1/particle_pp.plist", patch, 0.5f, 0.5f);
    }
}

// One pass of the shower does three jobs at the point: foam falls, water patches appear and leaves
// fall. onToolDropEnded() asks for all three before the step is over.
void MengShouShiZiToolView::rinse(const Vec2& at) {
    if (Node* foam = lion("paopao"))
        for (Node* patch : foam->getChildren()) {
            if (!isActive(patch) || !getIsClickNode(patch, at)) continue;
            fallAway(patch);
            // lather() may have hung bubbles on the patch; they stay on for half a second and then
            // go.
            patch->runAction(Sequence::create(DelayTime::create(0.5f),
                                              CallFunc::create([patch] { patch->removeAllChildren(); })));
        }
    if (Node* wet = lion("shui"))
        for (Node* patch : wet->getChildren()) {
            if (patch->getOpacity() >= 2 || !getIsClickNodeRect(patch, at, 50)) continue;
            setNodeState(patch, NODE_ACTIVE);
            auto* picture = dynamic_cast<Sprite*>(patch);
            // The patch is already revealed by now, so the chance is drawn once: lrand48() % 3
            // gives 0, 1 or 2, and about one patch in three drips.
            if (!picture || lrand48() % 3 != 0) continue;
            Sprite* drop = picture->getTexture() ? Sprite::createWithTexture(picture->getTexture()) : nullptr;
            if (!drop) continue;
            // Centre of the patch in its own coordinates, whose origin is the lower left corner: a
            // patch of 80 by 60 gives (40, 30).
            const Vec2 home(patch->getContentSize().width / 2, patch->getContentSize().height / 2);
            drop->setPosition(home);
            patch->addChild(drop);
            drop->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.0f, Vec2(0, -100)), Place::create(home))));
        }
    if (Node* leaves = lion("yezi"))
        for (Node* leaf : leaves->getChildren())
            if (isActive(leaf) && getIsClickNode(leaf, at)) fallAway(leaf);
}

void MengShouShiZiToolView::dry(const Vec2& at) {
    if (Node* wet = lion("shui"))
        for (Node* patch : wet->getChildren()) {
            if (!isActive(patch) || !getIsClickNodeRect(patch, at, 100)) continue;
            // Changed before the actions start, so the next move no longer sees an active patch
            // and cannot start the fade a second time.
            setNodeState(patch, NODE_CHOSEN);
            patch->runAction(Spawn::create(FadeTo::create(0.5f, 0), MoveBy::create(0.5f, Vec2(-100, -100)),
                                           RotateTo::create(0.5f, 40)));
        }
    if (Node* fur = lion("luanfa"))
        for (Node* f : fur->getChildren())
            if (f->getOpacity() < 2 && getIsClickNode(f, at)) setNodeState(f, NODE_ACTIVE);
}

void MengShouShiZiToolView::comb(const Vec2& at) {
    const bool overLion = getIsClickNode(lion("shenti"), at) || getIsClickNode(lion("tou"), at);
    if (overLion) SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
    if (Sprite* ghost = getDropingView())
        if (Node* hair = ghost->getChildByName(kLooseHair)) hair->setVisible(overLion);
    if (Node* fur = lion("luanfa"))
        for (Node* f : fur->getChildren()) {
            if (!isActive(f) || !getIsClickNode(f, at)) continue;
            setNodeState(f, NODE_GONE);
            HeadManager::getInstance()->removeGuideHead(f);
        }
}

void MengShouShiZiToolView::onToolDropEnded(Touch* touch) {
    Node* drop = getDropNode();
    if (!drop) return;
    HeadManager::getInstance()->removeGuideHead();
    const Tool* t = tool(drop->getName());
    if (t) switch (t->step) {
        case MENGSHOU_STEP_JIANDAO: finish(drop, noneActive(lion("toufa")), MENGSHOU_STEP_MUYULU); break;
        case MENGSHOU_STEP_MUYULU:
            finish(drop, !anyWith(lion("paopao"), unrevealed), MENGSHOU_STEP_PENTOU);
            break;
        case MENGSHOU_STEP_PENTOU:
            // Stopped before the test, so the sound ends with each release, finished or not.
            SoundManager::getInstance()->stopLoopEffect(kShower);
            finish(drop,
                   noneActive(lion("paopao")) && !anyWith(lion("shui"), unrevealed) && noneActive(lion("yezi")),
                   MENGSHOU_STEP_FANGDAJING);
            break;
        case MENGSHOU_STEP_CHUIFENGJI:
            SoundManager::getInstance()->stopLoopEffect(kDryer);
            // Only the water counts: fur the dryer never reached does not hold back the step.
            finish(drop, noneActive(lion("shui")), MENGSHOU_STEP_SHUZI);
            break;
        case MENGSHOU_STEP_SHUZI: finish(drop, noneActive(lion("luanfa")), MENGSHOU_STEP_SHIZI_DONE); break;
        default: break;
        }
    onDropEnd(touch);
}

// Nothing happens while the job is unfinished, so the tool stays and can be dragged again. The
// step changed is the hall's, not this view's changeStep().
void MengShouShiZiToolView::finish(Node* used, bool done, int next) {
    if (!done) return;
    setNodeState(used, NODE_GONE);
    if (MengShouGuanView* h = hall()) h->changeStep(next);
}

// Only fangdajing reacts to a tap. finish() is not used, as the bugs are still to come: the tap
// removes the tool and opens the close-up, but leaves the hall's step alone.
void MengShouShiZiToolView::onToolClick(Touch*) {
    Node* tapped = getClickNode();
    MengShouGuanView* h = hall();
    if (!tapped || !h || tapped->getName() != "fangdajing") return;
    setNodeState(tapped, NODE_GONE);
    if (MengShouShiZiChongZiView* bugs = MengShouShiZiChongZiView::create()) {
        h->addSUINode(bugs, ADD_UI_TYPE_SCALE);
        bugs->setLocalZOrder(MengShouGuanView::kPanelZ);
    }
}

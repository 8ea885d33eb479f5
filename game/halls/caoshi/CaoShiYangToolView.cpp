/*
 * Handles dragging the alpaca's tools and decides when their work is finished. The hall owns the
 * step: onToolDropBegan asks it which tool is allowed, and changeStep here merely plays that
 * tool's entrance. During a drag, onToolDropMoved applies the tool at its working point, changing
 * the opacity and state of nodes under the hall's alpaca. Those nodes are the whole record of
 * progress, which isDone reads when the tool is released to see whether the hall may go on. The
 * scissors differ: their first touch on the hair starts a timed cut that moves the hall on by
 * itself.
 */
#include "halls/caoshi/CaoShiYangToolView.h"

#include <cstdlib>

#include "fx/EffectManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "views/ScreenScale.h"

namespace {
// The step column ties a tool to the hall's step and the name must equal its node's name in the
// tray. The tip is a share of the picture's size, so the broom's -0.1 lies just outside the
// picture. Choosing a hairstyle has no row because it uses no tool.
const CaoShiYangToolView::Tool kTools[] = {
    {CAOSHI_STEP_YANG_LATHER, "muyulu", {0.3f, 0.3f}},
    {CAOSHI_STEP_YANG_SHOWER, "pentou", {0.54f, 0.45f}},
    {CAOSHI_STEP_YANG_DRY, "chuifengji", {0.7f, 0.4f}},
    {CAOSHI_STEP_YANG_CUT, "jiandao", {0.7f, 0.7f}},
    {CAOSHI_STEP_YANG_SWEEP, "saoba", {0.0f, -0.1f}},
};

// Every child of a group, or none when the group is missing.
const std::vector<Node*>& childrenOf(Node* group) {
    // Static, since a reference to it leaves the function. For a real group the list is the live
    // one, so loops here add children to the group's items and not to the group being walked.
    static const std::vector<Node*> none;
    return group ? group->getChildren() : none;
}

// A particle that moves with its node: the spray with the shower head, the
// bubbles with their patch of lather.
ParticleSystem* addInside(Node* parent, const char* file, const Vec2& at) {
    // The position is in the parent's own space. A particle that fails to load gives null and adds
    // nothing, so the result must be checked before use.
    ParticleSystem* p = ParticleSystem::create(file);
    if (!p) return nullptr;
    p->setPosition(at);
    parent->addChild(p);
    return p;
}

// The limit itself does not pass: with 1, an opacity of 2 counts and 1 does not. An empty or
// missing group gives true.
bool allAbove(Node* group, int opacity) {
    for (Node* c : childrenOf(group))
        if (c->getOpacity() <= opacity) return false;
    return true;
}
}  // namespace

const CaoShiYangToolView::Tool* CaoShiYangToolView::toolOf(int step) {
    for (const Tool& t : kTools)
        if (t.step == step) return &t;
    return nullptr;
}

const CaoShiYangToolView::Tool* CaoShiYangToolView::toolNamed(const std::string& name) {
    for (const Tool& t : kTools)
        if (name == t.name) return &t;
    return nullptr;
}

// Tools start hidden, and the entrance effect in changeStep brings them in one step at a time.
void CaoShiYangToolView::onRun() {
    Node* layout = ReaderManager::getNodeFromStudio("1_yang_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!layout) return;
    setUINode(layout);
    addChild(layout);
    for (Node* t : childrenOf(toolRoot() ? toolRoot()->getChildByName("tool1") : nullptr)) t->setVisible(false);
}

// The tray has to be a direct child of the hall; otherwise this is null, and callers then do
// without the hall.
CaoShiGuanView* CaoShiYangToolView::hall() { return dynamic_cast<CaoShiGuanView*>(getParent()); }

// An empty path gives the alpaca itself, any other path a node below it.
Node* CaoShiYangToolView::yang(std::string_view path) {
    CaoShiGuanView* h = hall();
    if (!h) return nullptr;
    return path.empty() ? h->node("yang") : h->node("yang/" + std::string(path));
}

Node* CaoShiYangToolView::tool(const char* name) {
    Node* group = toolRoot() ? toolRoot()->getChildByName("tool1") : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

// Keeps no step of its own. Steps without a tool find no row and change nothing here.
void CaoShiYangToolView::changeStep(int step) {
    if (const Tool* t = toolOf(step)) EffectManager::getInstance()->addToolEffect(tool(t->name));
}

bool CaoShiYangToolView::onToolDropBegan(Touch* touch) {
    CaoShiGuanView* h = hall();
    Node* picked = getClickNode();
    const Tool* t = h ? toolOf(h->getStep()) : nullptr;
    // Refuses a tool that belongs to another step, and one at opacity 0, which is how
    // onToolDropEnded marks a finished tool.
    if (!t || !picked || picked->getName() != t->name || picked->getOpacity() == 0) return false;
    setDropNode(picked);
    const std::string name = t->name;
    // Dragging the body wash shows a different picture from the one in the tray.
    onDropBegin(touch, {.picture = name == "muyulu" ? "ert_1/ert_yangtuo/ert_shiyong/ert_maojin.png" : "",
                        .rotation = 0, .scale = 1.2f, .streak = false});
    Sprite* ghost = getDropingView();
    // The drag is accepted even without a floating picture, but onToolDropMoved then does nothing.
    if (!ghost) return true;
    const Size s = ghost->getContentSize();
    if (name == "pentou") {
        // The spray is a child of the floating picture and so follows the finger. On a picture 200
        // by 300 it would sit at (52, 195).
        addInside(ghost, "particle/huazhuang/pentou.plist", Vec2(s.width * 0.26f, s.height * 0.65f));
        SoundManager::getInstance()->playLoopEffect("pentou.mp3");
    } else if (name == "chuifengji") {
        if (Node* air = addInside(ghost, "particle/huazhuang/chuifengji.plist", Vec2(s.width * 0.1f, s.height * 0.6f))) {
            air->setRotation(-100);
            // A negative order draws the air behind the dryer's picture.
            air->setLocalZOrder(-1);
        }
        SoundManager::getInstance()->playLoopEffect("chuifengji.mp3");
    } else if (name == "saoba") {
        // Moves the pivot to a fifth of the way up, so the swings in onSweep turn about the lower
        // part of the broom.
        ghost->setAnchorPoint(Vec2(0.5f, 0.2f));
    }
    return true;
}

void CaoShiYangToolView::onToolDropMoved(Touch* touch) {
    Sprite* ghost = getDropingView();
    Node* dropped = getDropNode();
    // A hidden ghost ends the work of this drag. onCut relies on it: once it hides the scissors,
    // further moves cannot start a second cut.
    if (!ghost || !dropped || !ghost->isVisible()) return;
    if (const Tool* t = toolNamed(dropped->getName())) {
        const Vec2 p = getWorkingPoint(touch, t->tip);
        const std::string name = t->name;
        if (name == "muyulu") onLather(p);
        else if (name == "pentou") onShower(p);
        else if (name == "chuifengji") onDry(p);
        else if (name == "jiandao") onCut(p);
        else if (name == "saoba") onSweep(p);
    }
    onDropMove(touch);
}

void CaoShiYangToolView::onLather(const Vec2& p) {
    for (Node* spot : childrenOf(yang("paopao"))) {
        // Opacity 2 or more means lathered already, the same limit isDone uses. Without this test,
        // each move over a spot would restart its growth from scale 0.
        if (spot->getOpacity() >= 2 || !getIsClickNode(spot, p)) continue;
        SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
        setNodeState(spot, NODE_ACTIVE);
        spot->setScale(0);
        spot->runAction(ScaleTo::create(0.3f, 1));
        if (lrand48() % 3 == 0)
            addInside(spot, "ert_1/particle_pp.plist",
                      Vec2(spot->getContentSize().width / 2, spot->getContentSize().height / 2));
    }
}

// One pass works on three layers at once: it washes lather off, brings out water drops and fades
// the dirt.
void CaoShiYangToolView::onShower(const Vec2& p) {
    for (Node* spot : childrenOf(yang("paopao"))) {
        if (!isActive(spot) || !getIsClickNode(spot, p)) continue;
        setNodeState(spot, NODE_CHOSEN);
        spot->runAction(Spawn::create(FadeTo::create(0.5f, 0), MoveBy::create(0.5f, Vec2(0, -100))));
        // Bubbles added by onLather are children of the spot, so they are cleared once its
        // half-second fade is over. The action runs on the spot itself, which keeps the captured
        // pointer valid.
        spot->runAction(Sequence::create(DelayTime::create(0.5f),
                                         CallFunc::create([spot] { spot->removeAllChildren(); })));
    }
    for (Node* drop : childrenOf(yang("shui"))) {
        if (drop->getOpacity() >= 2 || !getIsClickNodeRect(drop, p, 50)) continue;
        setNodeState(drop, NODE_ACTIVE);
        auto* picture = dynamic_cast<Sprite*>(drop);
        // About one new drop in three gets a copy that slides down 100 in a second, jumps back to
        // the centre and repeats.
        if (picture && lrand48() % 3 == 0) {
            Sprite* falling = Sprite::createWithTexture(picture->getTexture());
            const Vec2 centre(drop->getContentSize().width / 2, drop->getContentSize().height / 2);
            falling->setPosition(centre);
            drop->addChild(falling);
            falling->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.0f, Vec2(0, -100)), Place::create(centre))));
        }
    }
    for (Node* dirt : childrenOf(yang("zang"))) {
        if (!getIsClickNode(dirt, p)) continue;
        const int o = dirt->getOpacity();
        // Each move over a patch takes off 10, and anything below 11 goes to 0, so the value
        // cannot wrap below zero. From 255, 25 moves leave 5 and the 26th clears it.
        dirt->setOpacity(static_cast<uint8_t>(o >= 11 ? o - 10 : 0));
    }
}

void CaoShiYangToolView::onDry(const Vec2& p) {
    for (Node* drop : childrenOf(yang("shui"))) {
        // Works on drops the shower brought out; marking one chosen stops later moves from
        // restarting its flight.
        if (!isActive(drop) || !getIsClickNodeRect(drop, p, 100)) continue;
        setNodeState(drop, NODE_CHOSEN);
        drop->runAction(Spawn::create(FadeTo::create(0.5f, 0), MoveBy::create(0.5f, Vec2(-100, -100)),
                                      RotateTo::create(0.5f, 40)));
    }
}

void CaoShiYangToolView::onCut(const Vec2& p) {
    Node* hair = yang("moren");
    if (!hair || !getIsClickNode(hair, p)) return;
    // Both the tray's scissors and the floating ones disappear, leaving the animation to show the
    // cut.
    if (Node* scissors = getDropNode()) scissors->setOpacity(0);
    if (Sprite* ghost = getDropingView()) ghost->setVisible(false);
    SoundManager::getInstance()->playLoopEffect("sound/jiandao.mp3");
    Node* animation = ReaderManager::getActionNodeFromStudio("1_yang_jiandao_animate.csb", ALIGN_NONE, SCALE_NONE, true);
    if (animation && getUINode()) {
        // The animation is drawn over the hall's design frame; the tray sits
        // at the bottom and the hall in the middle, which differ on a tall
        // window, so it goes where the hall's frame is.
        if (CaoShiGuanView* h = hall(); h && h->getUINode())
            animation->setPosition(getUINode()->convertToNodeSpace(h->getUINode()->convertToWorldSpace(Vec2(0, 0))));
        getUINode()->addChild(animation);
    }
    // The reference keeps the animation alive for the two seconds until onCutDone removes it. If
    // it failed to load, this holds null and the cut still finishes on time.
    RefPtr<Node> keep(animation);
    after(2.0f, [this, keep] { onCutDone(keep.get()); });
}

void CaoShiYangToolView::onCutDone(Node* animation) {
    SoundManager::getInstance()->stopLoopEffect("sound/jiandao.mp3");
    if (Node* hair = yang("moren")) hair->setVisible(false);
    for (const char* style : {"zaoxing1", "zaoxing2"})
        if (Node* n = yang(style)) setNodeState(n, NODE_ACTIVE);
    for (const char* part : {"toufa3", "toufa2", "toufa1"})
        if (Node* n = yang(part)) n->setVisible(false);
    // The hair must fall before the sweeping step begins, because isDone takes an empty "mao"
    // group as already swept.
    dropHair();
    if (CaoShiGuanView* h = hall()) h->changeStep(CAOSHI_STEP_YANG_SWEEP);
    if (animation) animation->removeFromParent();
}

void CaoShiYangToolView::dropHair() {
    Node* mao = yang("mao");
    if (!mao) return;
    for (int i = 0; i < kFallenHair; ++i) {
        Sprite* piece = Sprite::create("ert_1/ert_yangtuo/st/ert_diaomao" + std::to_string(lrand48() % 2 + 1) + ".png");
        if (!piece) continue;
        // Gives a start between -150 and 149, and the fall keeps that x, so pieces drop straight
        // down while they turn.
        const float x = static_cast<float>(lrand48() % 300) - 150;
        piece->setPosition(x, 0);
        mao->addChild(piece);
        piece->runAction(Spawn::create(MoveTo::create(1.0f, Vec2(x, -200)),
                                       Sequence::create(RotateTo::create(0.5f, 180), RotateTo::create(0.5f, 360))));
    }
}

void CaoShiYangToolView::onSweep(const Vec2& p) {
    for (Node* hair : childrenOf(yang("mao"))) {
        if (!isActive(hair) || !getIsClickNode(hair, p)) continue;
        SoundManager::getInstance()->playTimeEffect("shua.mp3", 0.3f);
        // The broom swings to 10 degrees, over to -10 and back upright, 0.8 seconds in all.
        if (Sprite* ghost = getDropingView())
            ghost->runAction(Sequence::create(RotateTo::create(0.2f, 10), RotateTo::create(0.4f, -10),
                                              RotateTo::create(0.2f, 0)));
        setNodeState(hair, NODE_CHOSEN);
        hair->runAction(Spawn::create(FadeTo::create(0.5f, 0), MoveBy::create(0.5f, Vec2(-100, 0)),
                                      RotateTo::create(0.5f, 180)));
    }
}

bool CaoShiYangToolView::isDone(const std::string& name) {
    if (name == "muyulu") return allAbove(yang("paopao"), 1);
    // The shower needs three things: no dirt left, no lather still active and every drop brought
    // out. The last one gives the dryer its work.
    if (name == "pentou") {
        for (Node* dirt : childrenOf(yang("zang")))
            if (dirt->getOpacity() != 0) return false;
        return noneActive(yang("paopao")) && allAbove(yang("shui"), 1);
    }
    // This would also hold if no drop had ever appeared, so it depends on the shower step having
    // finished first.
    if (name == "chuifengji") return noneActive(yang("shui"));
    if (name == "saoba") return noneActive(yang("mao"));
    // The scissors end up here too; onCutDone moves the hall on for them.
    return false;
}

void CaoShiYangToolView::onToolDropEnded(Touch* touch) {
    Node* dropped = getDropNode();
    if (!dropped) return;
    const std::string name = dropped->getName();
    // Loops stop on every release of their tool, finished or not, since the next drag starts them
    // again.
    if (name == "pentou") SoundManager::getInstance()->stopLoopEffect("pentou.mp3");
    if (name == "chuifengji") SoundManager::getInstance()->stopLoopEffect("chuifengji.mp3");
    if (isDone(name)) {
        // Opacity 0 is what makes onToolDropBegan refuse this tool from now on.
        dropped->setOpacity(0);
        // The dryer leads to choosing a hairstyle, not straight to the scissors, which have no row
        // because their step is changed in onCutDone.
        static const std::pair<const char*, int> kNext[] = {{"muyulu", CAOSHI_STEP_YANG_SHOWER},
                                                            {"pentou", CAOSHI_STEP_YANG_DRY},
                                                            {"chuifengji", CAOSHI_STEP_YANG_STYLE},
                                                            {"saoba", CAOSHI_STEP_YANG_DONE}};
        for (const auto& [tool, step] : kNext)
            if (name == tool)
                if (CaoShiGuanView* h = hall()) h->changeStep(step);
    }
    onDropEnd(touch);
}

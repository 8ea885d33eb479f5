/*
 * Lets the player drag first-aid tools from a tray onto the lemur, one tool for each step. A drag
 * finds the table row of the lemur's current step and runs its begin, move and end handlers; when
 * end reports the work done, the tool goes and the lemur's step moves on, which comes back through
 * changeStep to bring in the next tool. For the first four tools progress is kept in the opacity,
 * visibility or state of the lemur's own nodes, so a tool let go too early carries on from there
 * when lifted again.
 */
#include "halls/zhenxi/ZhenXiHuHouToolView.h"

#include <algorithm>

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "halls/zhenxi/ZhenXiHuHouView.h"
#include "views/HeadManager.h"

using T = ZhenXiHuHouToolView;

// The drag methods know no tool by name: a row ties a step to its handlers, and the last pair in
// the inner braces is the tip from which the working point is reckoned.
const ZhenXiHuHouToolView::Tool ZhenXiHuHouToolView::kTools[5] = {
    {{"niezi", HUHOU_STEP_NIEZI, {0.4f, 0.4f}}, 1.2f, "", &T::beginTweezers, &T::moveTweezers, &T::endTweezers},
    {{"chuangketie", HUHOU_STEP_CHUANGKETIE, {0.3f, 0.3f}}, 0.7f, "", &T::beginBandAid, &T::moveBandAid, &T::endBandAid},
    {{"bingdai", HUHOU_STEP_BINGDAI, {0.3f, 0.3f}}, 1.2f, "", &T::beginIcePack, &T::moveIcePack, &T::endIcePack},
    {{"yaogao", HUHOU_STEP_YAOGAO, {0.8f, -0.2f}}, 1.2f, "", &T::beginOintment, &T::moveOintment, &T::endOintment},
    {{"yanyaoshui", HUHOU_STEP_YANYAOSHUI, {0.8f, 0.8f}}, 1.2f, "ert_4/ert_huho/tanchu/sy/ert_yanyaoshui.png",
     &T::beginEyeDrops, &T::moveEyeDrops, &T::endEyeDrops},
};

const ZhenXiHuHouToolView::Tool* ZhenXiHuHouToolView::toolOf(int step) { return trayToolOfStep(kTools, step); }

namespace {
// A copy of the list, so a loop is not upset when children come or go. A missing group gives an
// empty list, and the end checks that loop over it then report done.
std::vector<Node*> childrenOf(Node* group) {
    return group ? std::vector<Node*>(group->getChildren().begin(), group->getChildren().end()) : std::vector<Node*>{};
}
// A node that is no sprite or has no frame gives an empty sprite, so callers do not test for null.
Sprite* copyOf(Node* n) {
    auto* s = dynamic_cast<Sprite*>(n);
    return s && s->getSpriteFrame() ? Sprite::createWithSpriteFrame(s->getSpriteFrame()) : Sprite::create();
}
}  // namespace

ZhenXiHuHouView* ZhenXiHuHouToolView::lemur() { return dynamic_cast<ZhenXiHuHouView*>(getParent()); }
Node* ZhenXiHuHouToolView::part(std::string_view path) { return lemur() ? lemur()->part(path) : nullptr; }

void ZhenXiHuHouToolView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio("4_huhou_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    for (Node* t : childrenOf(childAt(ui, "tool/tool1"))) t->setVisible(false);
}

void ZhenXiHuHouToolView::changeStep(int step) {
    if (const Tool* t = toolOf(step)) EffectManager::getInstance()->addToolEffect(childAt(getUINode(), std::string("tool/tool1/") + t->name));
}

// A bobbing pointer over each target still to treat: shown, and with an
// opacity above 0 and below `below`.
void ZhenXiHuHouToolView::guide(const char* group, int below) {
    // Opacity ends at 255, so a limit of 256 takes in all targets not fully faded, while a limit
    // of 2 takes only those at exactly 1.
    for (Node* n : childrenOf(part(group)))
        if (n->isVisible() && n->getOpacity() > 0 && n->getOpacity() < below)
            HeadManager::getInstance()->addGuideHead(n, HEADPOSITION_TOP);
}

bool ZhenXiHuHouToolView::onToolDropBegan(Touch* touch) {
    Node* tool = getClickNode();
    const Tool* t = lemur() ? toolOf(lemur()->getStep()) : nullptr;
    if (!tool || !t || tool->getName() != t->name || getDropNode()) return false;
    setDropNode(tool);
    // The ghost must be lifted before begin runs, because beginTweezers and beginIcePack work on
    // it.
    onDropBegin(touch, {.picture = t->picture, .scale = t->scale});
    (this->*t->begin)();
    return true;
}

void ZhenXiHuHouToolView::onToolDropMoved(Touch* touch) {
    Sprite* ghost = getDropingView();
    const Tool* t = lemur() ? toolOf(lemur()->getStep()) : nullptr;
    if (!getDropNode() || !ghost || !t) return;
    // Handlers may rely on a ghost being there. Once moveEyeDrops hides it, no more moves reach
    // the handler, so one drag lets fall one drop.
    if (ghost->isVisible()) (this->*t->move)(getWorkingPoint(touch, t->tip));
    onDropMove(touch);
}

void ZhenXiHuHouToolView::onToolDropEnded(Touch* touch) {
    Node* tool = getDropNode();
    const Tool* t = lemur() ? toolOf(lemur()->getStep()) : nullptr;
    if (!tool || !t) return;
    HeadManager::getInstance()->removeGuideHead();
    // Asked before onDropEnd, since endEyeDrops still has to look at the ghost.
    if ((this->*t->end)()) {
        setNodeState(tool, NODE_GONE);
        // The tool steps run without a gap from 33 to 37, so adding one reaches the next tool, and
        // after the eye drops it reaches 38, HUHOU_STEP_DONE.
        lemur()->changeStep(t->step + 1);
    }
    onDropEnd(touch);
}

void ZhenXiHuHouToolView::setBar(float percent) {
    if (auto* bar = dynamic_cast<ProgressBar*>(part("jindutiao/bar"))) bar->setPercentage(std::clamp(percent, 0.0f, 100.0f));
}

// Tweezers: pick one thorn, carry it to the plate, drop it there.
void ZhenXiHuHouToolView::beginTweezers() {
    if (Sprite* ghost = getDropingView()) ghost->setAnchorPoint(Vec2(0.5f, 0.5f));
    lemur()->addPanZi();
    guide("huaci", 256);
}

void ZhenXiHuHouToolView::moveTweezers(const Vec2& at) {
    Sprite* ghost = getDropingView();
    // The held thorn is the ghost's child, so a ghost without children means empty tweezers; this
    // keeps it to one thorn at a time.
    if (ghost->getChildren().empty()) {
        for (Node* thorn : childrenOf(part("huaci"))) {
            if (!isActive(thorn) || !getIsClickNode(thorn, at)) continue;
            // Opacity 1 marks a held thorn: next to unseen but still flagged visible, so the plate
            // can hide it for good or endTweezers can bring it back.
            thorn->setOpacity(1);  // picked: in the tweezers now
            HeadManager::getInstance()->removeGuideHead(thorn);
            ghost->setTexture(kClosedTweezers);
            Sprite* held = copyOf(thorn);
            held->setPosition(kHeldThorn);
            held->setRotation(thorn->getRotation());
            // The negative order draws the thorn behind the tweezers.
            ghost->addChild(held, -1);
            SoundManager::getInstance()->playEffect("jiandao.mp3");
            return;
        }
        return;
    }
    Node* plate = part("panzi");
    if (!getIsClickNode(plate, at)) return;
    // Being invisible is what endTweezers counts as pulled out; the opacity goes back to full so
    // that a value under 2 keeps meaning held.
    for (Node* thorn : childrenOf(part("huaci")))
        if (thorn->getOpacity() < 2) {
            thorn->setOpacity(255);
            thorn->setVisible(false);
        }
    SoundManager::getInstance()->playEffect("ert_4/rupanzi.mp3");
    // Copied before removeAllChildren takes the held thorn away. The copy becomes the plate's
    // child and so slides off with it.
    Sprite* dropped = copyOf(ghost->getChildren().front());
    dropped->setRotation(ghost->getChildren().front()->getRotation());
    dropped->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(dropped);
    dropped->runAction(JumpBy::create(0.5f, Vec2(0, 0), 50, 1));
    ghost->removeAllChildren();
    ghost->setTexture(kOpenTweezers);
}

bool ZhenXiHuHouToolView::endTweezers() {
    lemur()->removePanZi();
    bool allOut = true;
    for (Node* thorn : childrenOf(part("huaci"))) {
        if (thorn->getOpacity() < 2) thorn->setOpacity(255);  // dropped on the way: back on the lemur
        allOut = allOut && !thorn->isVisible();
    }
    return allOut;
}

// Band-aids: each cut gets one, which stays a while and then is no longer needed.
void ZhenXiHuHouToolView::beginBandAid() { guide("chuangketie", 2); }

void ZhenXiHuHouToolView::moveBandAid(const Vec2& at) {
    for (Node* aid : childrenOf(part("chuangketie"))) {
        // From opacity 2 up a band-aid has been put on and is not touched again.
        if (aid->getOpacity() >= 2 || !getIsClickNode(aid, at)) continue;
        aid->setOpacity(255);
        HeadManager::getInstance()->removeGuideHead(aid);
        ParManager::getInstance()->addWanChengXiaoParticle(aid, true);
        // A cut and its band-aid share a tag.
        for (Node* cut : childrenOf(part("shangkou")))
            if (cut->getTag() == aid->getTag()) cut->setVisible(false);
        // The fade stops at 2, not 0: hardly seen, yet above the limit of 1 at which endBandAid
        // would call the band-aid missing.
        aid->runAction(Sequence::create(DelayTime::create(3.0f),
                                        Spawn::create(MoveBy::create(0.5f, Vec2(0, -100)), FadeTo::create(0.5f, 2))));
    }
}

bool ZhenXiHuHouToolView::endBandAid() {
    for (Node* aid : childrenOf(part("chuangketie")))
        if (aid->getOpacity() <= 1) return false;
    return true;
}

// The ice pack: each rub takes a bump down a little; the bar shows how far.
void ZhenXiHuHouToolView::beginIcePack() {
    if (Sprite* ghost = getDropingView())
        ParManager::getInstance()->addNodeParticle("ert_4/particle_lengdong.plist", ghost, 0.5f, 0.5f);
    // The loop and the enlarged bar last as long as the drag; endIcePack ends both, whether or not
    // the bumps are gone.
    SoundManager::getInstance()->playLoopEffect("ert_4/bingdong.mp3");
    EffectManager::getInstance()->addToBigUI(part("jindutiao"));
    guide("bao", 256);
}

void ZhenXiHuHouToolView::moveIcePack(const Vec2& at) {
    const std::vector<Node*> bumps = childrenOf(part("bao"));
    if (bumps.empty()) return;
    float sum = 0;
    for (Node* b : bumps) {
        if (getIsClickNode(b, at)) {
            const int o = b->getOpacity();
            // A bump at 255 needs 17 rubs: sixteen take it down to 15, and the next to 0. Values
            // under 16 go straight to 0, so the unsigned opacity cannot wrap round.
            b->setOpacity(static_cast<uint8_t>(o < 16 ? 0 : o - 15));
            if (b->getOpacity() == 0) HeadManager::getInstance()->removeGuideHead(b);
        }
        sum += static_cast<float>(b->getOpacity());
    }
    // With two bumps full is 510; one gone and one untouched leave a sum of 255, and the bar
    // stands at 50.
    const float full = 255.0f * static_cast<float>(bumps.size());
    setBar((full - sum) / full * 100.0f);
}

bool ZhenXiHuHouToolView::endIcePack() {
    SoundManager::getInstance()->stopLoopEffect("ert_4/bingdong.mp3");
    EffectManager::getInstance()->removeToBigUI(part("jindutiao"));
    for (Node* b : childrenOf(part("bao")))
        if (b->getOpacity() != 0) return false;
    return true;
}

// Ointment: a dab on each sore spot.
void ZhenXiHuHouToolView::beginOintment() {
    EffectManager::getInstance()->addToBigUI(part("jindutiao"));
    guide("zhe", 256);
}

void ZhenXiHuHouToolView::moveOintment(const Vec2& at) {
    const std::vector<Node*> spots = childrenOf(part("zhe"));
    if (spots.empty()) return;
    int treated = 0;
    for (Node* s : spots) {
        if (isActive(s) && getIsClickNode(s, at)) {
            SoundManager::getInstance()->playEffect("ert_4/yaogao.mp3");
            // Leaving the active state marks the spot as treated at once, so it is dabbed only
            // once and counts below while its fade still runs.
            setNodeState(s, NODE_CHOSEN);
            s->runAction(FadeTo::create(0.5f, 0));
            HeadManager::getInstance()->removeGuideHead(s);
            ParManager::getInstance()->addParticle("ert_4/particle_lengdongyaogao.plist", s);
        }
        if (!isActive(s)) ++treated;
    }
    // One treated spot out of four puts the bar at 25.
    setBar(100.0f * static_cast<float>(treated) / static_cast<float>(spots.size()));
}

bool ZhenXiHuHouToolView::endOintment() {
    EffectManager::getInstance()->removeToBigUI(part("jindutiao"));
    for (Node* s : childrenOf(part("zhe")))
        if (isActive(s)) return false;
    return true;
}

// Eye drops: the bottle over the red eye, one drop, and the red fades.
void ZhenXiHuHouToolView::beginEyeDrops() { HeadManager::getInstance()->addGuideHead(part("yanjing_hong"), HEADPOSITION_TOP); }

void ZhenXiHuHouToolView::moveEyeDrops(const Vec2& at) {
    Node* bottle = part("yanyaoshui_ping");
    Node* eye = part("yanjing_hong");
    if (!bottle || !eye || !getIsClickNode(bottle, at)) return;
    // Hiding the ghost stops further moves and is also the sign by which endEyeDrops knows the
    // drop was given.
    getDropingView()->setVisible(false);
    SoundManager::getInstance()->playEffect("ert_4/yanyaoshui.mp3");
    // The lemur's own bottle, hidden since the view's onRun, takes the place of the lifted one.
    setNodeState(bottle, NODE_ACTIVE);
    Sprite* drop = Sprite::create("ert_1/qwe_hufayou2.png");
    if (!drop) return;
    drop->setPosition(bottle->getPosition());
    // The bottle's position is in its parent's space, so the drop goes into that same parent.
    bottle->getParent()->addChild(drop);
    // The drop falls for half a second, then the bottle goes and the red fades over one second.
    drop->runAction(Sequence::create(MoveTo::create(0.5f, eye->getPosition()), CallFunc::create([bottle, eye] {
                                         bottle->setVisible(false);
                                         eye->runAction(FadeTo::create(1.0f, 0));
                                     }),
                                     RemoveSelf::create()));
}

// Does not wait for the fall or the fade, so the step can move on while they still play.
bool ZhenXiHuHouToolView::endEyeDrops() {
    Sprite* ghost = getDropingView();
    return ghost && !ghost->isVisible();
}

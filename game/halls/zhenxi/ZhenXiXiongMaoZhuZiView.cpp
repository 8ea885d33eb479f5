/*
 * Prepares the bamboo in two rounds. First the knife is dragged to each stalk under "zhuzi" until
 * none is active, then the shoots under "zhusun" are dragged to the plate until its slots are
 * full. After a closing effect the panel hands the eating step to the panda and removes itself.
 * Node states tell which stalks are still to be cut, and the visibility of the slots tells how
 * full the plate is.
 */
#include "halls/zhenxi/ZhenXiXiongMaoZhuZiView.h"

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "views/HeadManager.h"

void ZhenXiXiongMaoZhuZiView::onRun() {
    loadLayouts({.file = "4_xiongmao_zhuzi_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "4_xiongmao_zhuzi.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT});
    for (const char* n : {"dao", "panzi"})
        if (Node* node = ui(n)) node->setVisible(false);
    // A hidden slot is an empty one: plate shows them one by one, and onTouchEnded waits until all
    // are visible.
    if (Node* slots = ui("panzi"))
        for (Node* s : slots->getChildren()) s->setVisible(false);
    changeStepAfter(0.5f, ZHUZI_STEP_KNIFE);
}

void ZhenXiXiongMaoZhuZiView::enterStep(int step) {
    HeadManager* hands = HeadManager::getInstance();
    if (step == ZHUZI_STEP_KNIFE) {
        EffectManager::getInstance()->addToolEffect(ui("dao"));
    } else if (step == ZHUZI_STEP_SHOOTS) {
        if (Node* p = ui("panzi")) {
            const Vec2 home = p->getPosition();
            p->setVisible(true);
            // The plate starts on the mirrored side and slides in: a home at x 500 starts from
            // -500. EaseBackOut carries it a little past its place before it settles.
            p->setPositionX(-home.x);
            p->runAction(EaseBackOut::create(MoveTo::create(0.5f, home)));
        }
        if (Node* shoots = ui("zhusun"))
            for (Node* s : shoots->getChildren()) hands->addGuideHead(s, HEADPOSITION_TOP);
    } else if (step == ZHUZI_STEP_DONE) {
        EffectManager::getInstance()->addZhuanChang();
        after(1.0f, [this] {
            // removeFromParent may drop the last reference to this panel, so one is held until the
            // callback ends. The panda is told first, because panda() looks it up through the
            // parent.
            RefPtr<Node> keep(this);
            if (ZhenXiXiongMaoView* p = panda()) p->changeStep(XIONGMAO_STEP_ZHUZI_EAT);
            removeFromParent();
        });
    }
}

bool ZhenXiXiongMaoZhuZiView::onTouchBegan(Touch* touch, Event*) {
    if (getDropNode()) return false;
    const Vec2 at = touch->getLocation();
    if (getStep() == ZHUZI_STEP_KNIFE) {
        Node* knife = ui("dao");
        // The knife isn't active while it rocks in a stalk, so it can't be lifted again before
        // that cut is over.
        if (!isActive(knife) || !getIsClickNode(knife, at)) return false;
        setDropNode(knife);
        onDropBegin(touch, {.scale = 1.2f});
        if (Node* stalks = ui("zhuzi"))
            for (Node* s : stalks->getChildren())
                if (isActive(s)) HeadManager::getInstance()->addGuideHead(s, HEADPOSITION_TOP);
        return true;
    }
    if (getStep() == ZHUZI_STEP_SHOOTS)
        if (Node* shoots = ui("zhusun"))
            for (Node* s : shoots->getChildren()) {
                if (!getIsClickNode(s, at)) continue;
                setDropNode(s);
                onDropBegin(touch, {.scale = 1.2f});
                return true;
            }
    return false;
}

void ZhenXiXiongMaoZhuZiView::onTouchMoved(Touch* touch, Event*) {
    Sprite* ghost = getDropingView();
    if (!getDropNode() || !ghost) return;
    if (ghost->isVisible() && getStep() == ZHUZI_STEP_KNIFE) {
        const Vec2 point = getWorkingPoint(touch, kCutPoint);
        if (Node* stalks = ui("zhuzi"))
            for (Node* s : stalks->getChildren()) {
                // The first child of a stalk marks where it can be cut, and the stalk's own
                // picture isn't tested.
                Node* area = s->getChildren().empty() ? nullptr : s->getChildren().front();
                if (!isActive(s) || !getIsClickNodeRect(area, point, kCutSide)) continue;
                cut(s);
                break;
            }
    } else if (ghost->isVisible() && getStep() == ZHUZI_STEP_SHOOTS && getIsClickNode(ui("panzi"), touch->getLocation())) {
        plate(getDropNode());
    }
    onDropMove(touch);
}

// Starts two animations side by side, the stalk falling away and a copy of the knife rocking, and
// lets the knife's end decide what comes next.
void ZhenXiXiongMaoZhuZiView::cut(Node* stalk) {
    HeadManager::getInstance()->removeGuideHead(stalk);
    Node* knife = ui("dao");
    setNodeState(knife, NODE_GONE);
    getDropingView()->setVisible(false);
    // This takes the stalk out of the active ones at once, so it can't be cut twice and noneActive
    // no longer counts it.
    setNodeState(stalk, NODE_CHOSEN);
    // The stalk waits 0.8 seconds, just as long as the four knife turns of 0.2, then tips over and
    // slides off.
    stalk->runAction(Sequence::create(DelayTime::create(0.8f), RotateTo::create(0.5f, -90),
                                      MoveBy::create(0.5f, Vec2(-1024, 0)), Hide::create()));
    SoundManager::getInstance()->playEffect("ert_4/zhuzi.mp3");
    auto* picture = dynamic_cast<Sprite*>(knife);
    Sprite* rocking =
        picture && picture->getSpriteFrame() ? Sprite::createWithSpriteFrame(picture->getSpriteFrame()) : Sprite::create();
    // The knife turns about its lower right corner and not its middle.
    rocking->setAnchorPoint(Vec2(1, 0));
    rocking->setPosition(stalk->getPosition() + kKnifeOffset);
    getUINode()->addChild(rocking);
    rocking->runAction(Sequence::create(RotateTo::create(0.2f, 24), RotateTo::create(0.2f, -24),
                                        RotateTo::create(0.2f, 24), RotateTo::create(0.2f, -24),
                                        CallFunc::create([this, knife] {
                                            // After the last stalk the knife stays away and the
                                            // shoots step begins, while that stalk is still
                                            // falling.
                                            if (noneActive(ui("zhuzi"))) changeStep(ZHUZI_STEP_SHOOTS);
                                            else setNodeState(knife, NODE_ACTIVE);
                                        }),
                                        RemoveSelf::create()));
}

// A shoot has no slot of its own. It takes the first one still hidden, so the plate fills in child
// order whichever shoot comes first.
void ZhenXiXiongMaoZhuZiView::plate(Node* shoot) {
    HeadManager::getInstance()->removeGuideHead(shoot);
    getDropingView()->setVisible(false);
    setNodeState(shoot, NODE_GONE);
    if (Node* slots = ui("panzi"))
        for (Node* slot : slots->getChildren()) {
            if (slot->isVisible()) continue;
            slot->setVisible(true);
            ParManager::getInstance()->addWanChengXiaoParticle(slot, true);
            break;
        }
}

void ZhenXiXiongMaoZhuZiView::onTouchEnded(Touch* touch, Event*) {
    if (!getDropNode()) return;
    // cut removes only the hand of the stalk it hits, so the release clears those on the other
    // stalks.
    if (getStep() == ZHUZI_STEP_KNIFE) HeadManager::getInstance()->removeGuideHead();
    if (getStep() == ZHUZI_STEP_SHOOTS) {
        bool all = true;
        if (Node* slots = ui("panzi"))
            for (Node* slot : slots->getChildren()) all = all && slot->isVisible();
        // Checked on release, so the last shoot's drag is over before the panel starts to leave.
        // The step then no longer matches, and the end can't be entered twice.
        if (all) changeStep(ZHUZI_STEP_DONE);
    }
    onDropEnd(touch);
}

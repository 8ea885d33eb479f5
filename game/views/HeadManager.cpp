/*
 * Places hint pictures on the stage's effect layer, above the node they point at but outside its
 * tree. No pointers are kept: hints are found again by name, and guide pointers also by the tag of
 * their node. The position is worked out once, so a hint does not follow a node that moves later.
 */
#include "views/HeadManager.h"

#include "engine/render/Sprite.h"
#include "views/ScreenScale.h"
#include "views/Stage.h"

HeadManager* HeadManager::getInstance() {
    static HeadManager* h = new HeadManager();
    return h;
}

namespace {
Vec2 toWorld(Node* node, const Vec2& inParent) {
    // A node's position is in its parent's space, so the parent converts it; without a parent it
    // is taken as world space already.
    return node->getParent() ? node->getParent()->convertToWorldSpace(inParent) : inParent;
}
}  // namespace

void HeadManager::addClickHead(Node* node, HEADPOSITION where) {
    // Old hints go before the null check, so passing null just clears them.
    removeClickHead();
    removeGuideHead();
    if (!node) return;
    Sprite* hand = Sprite::create("head_click1.png");
    if (!hand) return;
    Node* layer = stage::effectLayer();
    hand->setName(kClickHead);
    hand->setScale(screen::smallScale());
    // The point a quarter across and 70% up the picture lands on the target.
    hand->setAnchorPoint(Vec2(0.25f, 0.7f));
    Vec2 at = node->getPosition();
    if (where == HEADPOSITION_CENTER) {
        const Vec2 a = node->getAnchorPoint();
        const Size s = node->getContentSize();
        // Moves from the anchor to the middle: with anchor x 0, width 100 and scale 2, this adds
        // 100. Rotation is not taken into account.
        at += Vec2((0.5f - a.x) * s.width * node->getScaleX(), (0.5f - a.y) * s.height * node->getScaleY());
    }
    hand->setPosition(layer->convertToNodeSpace(toWorld(node, at)));
    layer->addChild(hand, kZOrder);
    hand->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([hand] { hand->setTexture("head_click2.png"); }),
        DelayTime::create(0.3f), CallFunc::create([hand] { hand->setTexture("head_click1.png"); }))));
}

void HeadManager::removeClickHead() {
    stage::effectLayer()->removeChildByName(kClickHead);
}

void HeadManager::addGuideHead(Node* node, HEADPOSITION where) {
    if (!node) return;
    Sprite* pointer = Sprite::create("head_guide.png");
    if (!pointer) return;
    Node* layer = stage::effectLayer();
    pointer->setName(kGuideHead);
    // removeGuideHead(node) matches on this tag, so nodes pointed at together need different tags.
    pointer->setTag(node->getTag());
    pointer->setPosition(layer->convertToNodeSpace(toWorld(node, node->getPosition())));
    layer->addChild(pointer, kZOrder);
    if (where == HEADPOSITION_TOP) {
        pointer->setAnchorPoint(Vec2(0.5f, 0));
        // A jump with no distance hops 50 units up and lands on the same spot.
        pointer->runAction(RepeatForever::create(JumpBy::create(0.8f, Vec2(0, 0), 50, 1)));
    }
}

void HeadManager::removeGuideHead(Node* node) {
    if (!node) return;
    for (Node* c : stage::effectLayer()->getChildren()) {
        if (c->getName() == kGuideHead && c->getTag() == node->getTag()) {
            c->removeFromParent();
            // Removing a child changes the list being walked, so the loop must end here.
            return;
        }
    }
}

void HeadManager::removeGuideHead() {
    // Collected first and removed afterwards, so the child list does not change during the walk.
    std::vector<Node*> doomed;
    for (Node* c : stage::effectLayer()->getChildren())
        if (c->getName() == kGuideHead) doomed.push_back(c);
    for (Node* c : doomed) c->removeFromParent();
}

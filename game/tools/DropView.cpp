/*
 * Lets the player drag a picture: a copy, the ghost, follows the finger on the effect layer while
 * the original is usually hidden. onDropBegin builds the ghost from the drop node, which must be
 * set beforehand, onDropMove carries it and its trail along, and onDropEnd flies it home, shows
 * the original again and forgets both. The ghost lives outside this view, so onExit has to remove
 * it.
 */
#include "tools/DropView.h"

#include "fx/SoundManager.h"
#include "views/ScreenScale.h"
#include "views/Stage.h"

// Can be called at any time: the reference is emptied along with the node, so a second call does
// nothing.
void DropView::removeStreak() {
    if (!_streak) return;
    _streak->removeFromParent();
    _streak = RefPtr<MotionStreak>();
}

Node* DropView::addReaderDropView(Node* source) {
    if (!source) return nullptr;
    Node* copy = nullptr;
    if (auto* rt = dynamic_cast<RenderTexture*>(source)) {
        Sprite* s = nullptr;
        // Takes the pixels as they are now, so later drawing on the source does not show in the
        // copy.
        if (Image* img = rt->newImage()) s = Sprite::createWithTexture(Texture2D::createWithImage(img));
        if (!s) s = Sprite::create();
        if (rt->getSprite()) s->setAnchorPoint(rt->getSprite()->getAnchorPoint());
        copy = s;
    } else if (auto* sprite = dynamic_cast<Sprite*>(source)) {
        Sprite* s = sprite->getSpriteFrame() ? Sprite::createWithSpriteFrame(sprite->getSpriteFrame()) : Sprite::create();
        s->setAnchorPoint(sprite->getAnchorPoint());
        copy = s;
    } else {
        Node* n = Node::create();
        n->setAnchorPoint(source->getAnchorPoint());
        n->setContentSize(source->getContentSize());
        return n;
    }
    copy->setVisible(source->isVisible());
    copy->setOpacity(source->getOpacity());
    copy->setScaleX(source->getScaleX());
    copy->setScaleY(source->getScaleY());
    copy->setPosition(source->getPosition());
    return copy;
}

void DropView::onDropBegin(Touch* touch, const Lift& lift) {
    const std::string& picture = lift.picture;
    const bool keepVisible = lift.keepVisible, streak = lift.streak;
    const float rotation = lift.rotation, scale = lift.scale;
    Node* drop = getDropNode();
    if (!touch || !drop) return;
    stage::hudAway();
    SoundManager::getInstance()->playEffect("drop_music.mp3");

    Sprite* ghost = nullptr;
    if (!picture.empty()) ghost = Sprite::create(picture);
    // Reached when no picture was named or it could not be made into a sprite; the ghost is then
    // put together from the drop node itself.
    if (!ghost) {
        auto* sprite = dynamic_cast<Sprite*>(drop);
        ghost = sprite && sprite->getSpriteFrame() ? Sprite::createWithSpriteFrame(sprite->getSpriteFrame()) : Sprite::create();
        ghost->setContentSize(drop->getContentSize());
        ghost->setScale(drop->getScaleX());
        // Children and grandchildren come along, no deeper.
        for (Node* child : drop->getChildren()) {
            Node* c = addReaderDropView(child);
            if (!c) continue;
            // A render texture's children are skipped because its copy already holds the finished
            // pixels.
            if (!dynamic_cast<RenderTexture*>(child))
                for (Node* grandchild : child->getChildren())
                    if (Node* g = addReaderDropView(grandchild)) c->addChild(g);
            ghost->addChild(c);
        }
    }
    Node* layer = stage::effectLayer();
    layer->addChild(ghost, 100, "drop_view");
    // Holds the ghost near its lower right, so most of it shows above and to the left of the
    // finger instead of under it.
    ghost->setAnchorPoint(Vec2(0.8f, 0.2f));
    ghost->setPosition(layer->convertToNodeSpace(touch->getLocation()));
    const float small = screen::smallScale();
    // The final scales are read before the next line shrinks the ghost. With small 0.5, a ghost
    // scale of 1 and a lift scale of 1.2, it starts at 0.4 and grows to 0.6 while the 30 degree
    // tilt turns back.
    const float sx = ghost->getScaleX() * small, sy = ghost->getScaleY() * small;
    ghost->setScale(sx * 0.8f, sy * 0.8f);
    ghost->setRotation(rotation + 30);
    ghost->runAction(Spawn::create(EaseBackOut::create(ScaleTo::create(0.5f, sx * scale, sy * scale)),
                                   RotateTo::create(0.5f, rotation)));
    setDropingView(ghost);

    drop->setVisible(keepVisible);
    if (!keepVisible)
        if (Node* shadow = getYingZi(drop)) shadow->setVisible(false);

    // Drops a trail left from an earlier drag, so there is one at most.
    removeStreak();
    if (streak) {
        _streak = MotionStreak::create(1.0f, 1.0f, 10 * small, Color3B::WHITE, "streak.png");
        if (_streak) {
            _streak->setPosition(ghost->getPosition());
            layer->addChild(_streak.get());
        }
    }
}

void DropView::onDropMove(Touch* touch) {
    Sprite* ghost = getDropingView();
    // The ghost can lose its parent in mid-drag when a scene switch clears the effect layer; there
    // is then no space to convert into.
    if (!touch || !ghost || !ghost->getParent()) return;
    ghost->setPosition(ghost->getParent()->convertToNodeSpace(touch->getLocation()));
    if (_streak) _streak->setPosition(ghost->getPosition());
}

void DropView::onDropEnd(Touch*) {
    stage::hudBack();
    Sprite* ghost = getDropingView();
    Node* drop = getDropNode();
    removeStreak();
    if (!ghost) return;
    // Shared ending for both ways out below: called at once when there is nothing to fly,
    // otherwise after the flight.
    auto landed = [this, ghost] {
        ghost->removeFromParent();
        if (getDropingView() == ghost) setDropingView(nullptr);
        if (Node* d = getDropNode()) {
            d->setVisible(true);
            if (Node* shadow = getYingZi(d)) shadow->setVisible(true);
        }
        setDropNode(nullptr);
    };
    // A scene switch has already cleared the effect layer: nothing to fly.
    if (!ghost->getParent()) {
        landed();
        return;
    }
    // Without a drop node the ghost stays where it is for the 0.3 seconds and then goes.
    Vec2 home = ghost->getPosition();
    if (drop) {
        // The drop node's position is in its parent's space, so it goes through world space into
        // that of the ghost's layer.
        Vec2 world = drop->getParent() ? drop->getParent()->convertToWorldSpace(drop->getPosition()) : drop->getPosition();
        home = ghost->getParent()->convertToNodeSpace(world);
    }
    ghost->runAction(Sequence::create(MoveTo::create(0.3f, home), CallFunc::create(landed)));
}

// Gives a point up and left of the finger by a share of the ghost's scaled size. A share of (0.3,
// 0.3) reaches the middle of an upright ghost held at (0.8, 0.2): for a touch at (300, 200) and a
// size of 100 by 80 that is (270, 224).
Vec2 DropView::getWorkingPoint(Touch* touch, const Vec2& share) {
    Sprite* ghost = getDropingView();
    if (!touch) return {};
    if (!ghost) return touch->getLocation();
    const Size s = ghost->getContentSize();
    return touch->getLocation() + Vec2(-share.x * s.width * ghost->getScaleX(), share.y * s.height * ghost->getScaleY());
}

// Stays true during the flight home, because the ghost keeps its parent until it has landed.
bool DropView::isDropping() {
    Sprite* ghost = getDropingView();
    return ghost && ghost->getParent();
}

void DropView::onExit() {
    // The ghost and trail live on the effect layer; they must not outlive us
    // with call-backs into a view that is gone.
    if (_dropingView) {
        _dropingView->stopAllActions();
        _dropingView->removeFromParent();
        _dropingView = RefPtr<Sprite>();
    }
    removeStreak();
    BaseView::onExit();
}

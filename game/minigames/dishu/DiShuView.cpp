/*
 * Raises a picture from the hole and takes it down again. Both ways out go through onDied: unhit
 * at the end of the movement, hit when the game calls it. leave then frees the hole and empties
 * this node.
 */
#include "minigames/dishu/DiShuView.h"

#include <cstdlib>

#include "app/MiniGameLayer.h"
#include "fx/SoundManager.h"
#include "minigames/dishu/DaDiShuView.h"

void DiShuView::onRun() {
    // About one in four is a bomb.
    _isZhaDan = lrand48() % 4 == 0;
    Sprite* s = Sprite::create(_isZhaDan ? "minigame/dishu/zhadan.png" : "minigame/dishu/dishu1.png");
    if (!s) s = Sprite::create();
    s->setName("dishu");
    s->setPosition(0, 0);
    addChild(s);
    s->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(0, 80)), DelayTime::create(1.2f),
                                  MoveTo::create(0.2f, Vec2(0, 0)), CallFunc::create([this] { onDied(false); })));
}

void DiShuView::leave() {
    if (auto* game = dynamic_cast<DaDiShuView*>(_game)) game->removeDiShu(this);
    // The node itself stays in the hole, empty, until the next mole there replaces it.
    removeAllChildren();
}

void DiShuView::onDied(bool hit) {
    _isDied = true;
    if (!hit) {
        leave();
        return;
    }
    Node* s = picture();
    if (!s) return;
    // Without this the movement would go on, and its onDied(false) could remove the picture before
    // the delayed end below uses it.
    s->stopAllActions();
    // The wait equals the hammer's swing.
    after(0.3f, [this, s] {
        if (_isZhaDan) {
            SoundManager::getInstance()->playEffect("minigame/dishu/zhadan.mp3");
            MiniGameLayer::getInstance()->addParticle("minigame/dishu/baozha.plist", s);
            leave();
            return;
        }
        SoundManager::getInstance()->playEffect("minigame/dishu/dadishu.mp3");
        MiniGameLayer::getInstance()->addParticle("minigame/dishu/jida.plist", s);
        if (auto* game = dynamic_cast<DaDiShuView*>(_game)) {
            game->setScore(game->getScore() + 1);
            game->onChangeScore();
        }
        s->runAction(Sequence::create(JumpTo::create(0.2f, Vec2(0, 0), 10, 1), CallFunc::create([this] { leave(); })));
    });
}

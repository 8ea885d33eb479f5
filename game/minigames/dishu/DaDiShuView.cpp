/*
 * Runs a round on two timers: one counts the seconds down, the other sends out moles at a
 * shrinking interval. A mole enters _moles when it is put in a hole and leaves through
 * removeDiShu; until then its hole counts as taken. A touch hits the first live mole under it, and
 * the mole itself adds the point a moment later. Time running out and a bomb both end in
 * onGameOver, whose step change runs addGameOver.
 */
#include "minigames/dishu/DaDiShuView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fx/SoundManager.h"
#include "minigames/PauseButton.h"
#include "minigames/dishu/DaDiShuPanels.h"
#include "minigames/dishu/DiShuView.h"

namespace {
constexpr const char* kTimer = "updateTimer";
constexpr const char* kShow = "updateShow";
constexpr int kHoles = 10;

void setLabel(Node* n, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(n)) label->setString(text);
}
}  // namespace

const StepEntry<DaDiShuView> DaDiShuView::kSteps[] = {
    {MINIGAME_STEP_OVER, &DaDiShuView::addGameOver},
};

void DaDiShuView::enterStep(int step) { enterFromTable(this, kSteps, step); }

Node* DaDiShuView::hole(int n) { return ui("dishu" + std::to_string(n)); }

void DaDiShuView::onRun() {
    loadLayouts({.file = "minigame/dishu/dadishu_bg.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL, .portrait = true},
                {.file = "minigame/dishu/dadishu.csb", .align = ALIGN_BOTTOM_CENTER, .scale = SCALE_FIT, .portrait = true});
    onChangeTimer();
    onChangeScore();
    changeStep(MINIGAME_STEP_PLAY);
    addPauseButton(this, "minigame/dishu/A2.png", 0, [this] { onPause(); });
    for (int n = 1; n <= kHoles; ++n)
        if (Node* h = hole(n)) h->removeAllChildren();
    updateShow(0);
}

void DaDiShuView::onEnter() {
    HallView<BaseView>::onEnter();
    // A finished game that is put back on stage must not start counting again.
    if (isOver()) return;
    schedule([this](float dt) { updateTimer(dt); }, 1.0f, kTimer);
    schedule([this](float dt) { updateShow(dt); }, 2.0f, kShow);
}

void DaDiShuView::onExit() {
    unschedule(kTimer);
    unschedule(kShow);
    HallView<BaseView>::onExit();
}

void DaDiShuView::updateTimer(float) {
    --_timeLeft;
    // Zero is still shown for one tick: from 60, the 60th call shows 00:00 and the 61st ends the
    // game.
    if (_timeLeft < 0) {
        SoundManager::getInstance()->playEffect("minigame/dishu/guoguan.mp3");
        onGameOver();
        return;
    }
    onChangeTimer();
}

void DaDiShuView::onChangeTimer() {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", std::max(_timeLeft, 0) / 60, std::max(_timeLeft, 0) % 60);
    setLabel(ui("shijian"), text);
}

void DaDiShuView::onChangeScore() { setLabel(ui("score"), std::to_string(_score)); }

// The interval is built from dt and set again under the same key: after a round with dt 2.0 the
// next comes in 1.95 s, and from 0.82 it stops at 0.8. About one round in three sends a second
// mole.
void DaDiShuView::updateShow(float dt) {
    onAddDiShu();
    if (lrand48() % 3 == 0) onAddDiShu();
    // Each round comes a little sooner, down to one every 0.8 s.
    unschedule(kShow);
    schedule([this](float d) { updateShow(d); }, std::max(dt - 0.05f, 0.8f), kShow);
}

void DaDiShuView::onAddDiShu() {
    // With ten moles listed, the search below would find no free hole and never end.
    if (_moles.size() >= kHoles) return;
    int n;
    do {
        n = static_cast<int>(lrand48() % kHoles) + 1;
    } while (std::any_of(_moles.begin(), _moles.end(), [n](DiShuView* m) { return m->getDiShuPos() == n; }));
    DiShuView* mole = DiShuView::create();
    mole->setDiShuPos(n);
    mole->setGameView(this);
    Node* h = hole(n);
    if (!h) return;
    h->removeAllChildren();  // the empty remains of the last mole here
    mole->setPosition(0, 0);
    h->addChild(mole);
    _moles.push_back(mole);
}

void DaDiShuView::removeDiShu(DiShuView* mole) {
    auto it = std::find(_moles.begin(), _moles.end(), mole);
    if (it != _moles.end()) _moles.erase(it);
}

bool DaDiShuView::onTouchBegan(Touch* touch, Event*) {
    if (isOver()) return true;
    DiShuView* hit = nullptr;
    // A mole already hit stays listed while its end plays, so getIsDied keeps it from scoring
    // twice.
    for (DiShuView* m : _moles)
        if (!m->getIsDied() && getIsClickNode(m->picture(), touch->getLocation())) {
            hit = m;
            break;
        }
    if (!hit) return true;
    Node* s = hit->picture();
    const bool bomb = hit->getIsZhaDan();
    Node* uiNode = getUINode();
    // The picture's position is relative to its mole, while the hammer and the plus are children
    // of the UI node.
    const Vec2 at = uiNode->convertToNodeSpace(s->getParent()->convertToWorldSpace(s->getPosition()));
    hit->onDied(true);
    if (!bomb) {
        if (Sprite* plus = Sprite::create("minigame/dishu/plus.png")) {
            plus->setPosition(at);
            uiNode->addChild(plus, 10);
            plus->runAction(Sequence::create(
                Spawn::create(MoveTo::create(0.5f, at + Vec2(0, 100)), FadeTo::create(0.5f, 0)), RemoveSelf::create()));
        }
    }
    if (Sprite* hammer = Sprite::create("minigame/dishu/dadishu1.png")) {
        // The hammer turns about its bottom right corner, set one width to the right of the mole
        // so that the sprite reaches back over it.
        hammer->setAnchorPoint(Vec2(1, 0));
        hammer->setPosition(at + Vec2(hammer->getContentSize().width, 0));
        hammer->setRotation(60);
        uiNode->addChild(hammer, 11);
        hammer->runAction(Sequence::create(RotateTo::create(0.3f, -35), RemoveSelf::create()));
    }
    if (bomb)
        uiNode->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { onGameOver(); })));
    return true;
}

void DaDiShuView::onPause() {
    if (isOver()) return;
    pause();
    // Mole and picture are paused separately: the mole holds the delayed end of a hit, the picture
    // the movement.
    for (DiShuView* m : _moles) {
        m->pause();
        if (Node* s = m->picture()) s->pause();
    }
    addChild(DaDiShuPauseView::create(), 100);
}

void DaDiShuView::resumeGame() {
    resume();
    for (DiShuView* m : _moles) {
        m->resume();
        if (Node* s = m->picture()) s->resume();
    }
}

// A bomb and the end of the time can both end the game; it ends once, and
// pays once.
void DaDiShuView::onGameOver() {
    if (isOver()) return;
    changeStep(MINIGAME_STEP_OVER);
}

void DaDiShuView::addGameOver() {
    unschedule(kShow);
    unschedule(kTimer);
    // Stopping the picture also drops the onDied(false) at the end of its sequence, so moles still
    // up stay in view behind the panel.
    for (DiShuView* m : _moles)
        if (Node* s = m->picture()) s->stopAllActions();
    // _score is read when the panel is made, so a point added within this tenth of a second is
    // still paid.
    after(0.1f, [this] {
        DaDiShuGameOverView* panel = DaDiShuGameOverView::create();
        panel->onChangeScore(_score);
        addChild(panel, 100);
    });
}

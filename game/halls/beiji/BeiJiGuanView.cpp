/*
 * Runs the hall as a loop of steps: a wish is drawn and shown in a bubble, food is dragged to the
 * animal, and the right food leads back to the wait for the next wish. When the nine wishes made
 * at the start are used up, the closing panels come instead. The touch methods pass their result
 * along through the dragged ghost: hidden at full opacity means eaten, hidden at opacity 0 means
 * refused. Touches start a drag only in BEIJI_STEP_WISH, which is entered when a bubble has
 * finished opening.
 */
#include "halls/beiji/BeiJiGuanView.h"

#include <cstdlib>

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

namespace {
// The row order is the bubble tag minus one, so rows must not be moved. The node and bar names
// need not match: the third animal is "huli" but its bar is "jindu_beijihu".
const BeiJiGuanView::Animal kAnimals[] = {
    {"qie", "jindu_qie", "ert_5/qiegaoxing.mp3", "ert_5/qiebugaoxing.mp3", "5_qie_gaoxing_animate.csb"},
    {"beijixiong", "jindu_beijixiong", "ert_5/beijixionggaoxing.mp3", "ert_5/beijixiongbugaoxing.mp3",
     "5_beijixiong_gaoxing_animate.csb"},
    {"huli", "jindu_beijihu", "ert_5/beijihugaoxing.mp3", "ert_5/beijihubugaoxing.mp3",
     "5_beijihu_gaoxing_animate.csb"},
};

// A missing container, a missing child and a child of another type all give null, so callers need
// one test.
ProgressBar* barOf(Node* container) {
    return container ? dynamic_cast<ProgressBar*>(container->getChildByName("bar")) : nullptr;
}
}  // namespace

// The range check comes before the indexing: tag 1 reads row 0, tag 3 row 2, and tags 0 or 4 give
// null.
const BeiJiGuanView::Animal* BeiJiGuanView::animal(int tag) {
    return tag >= 1 && tag <= 3 ? &kAnimals[tag - 1] : nullptr;
}

namespace {
// The keeper's hello leads to the first wish; the well-done panel ends the
// hall's care, so it names no step.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 1, BEIJI_STEP_WAIT},
    {Closer::Success, 1, kKeepStep},
};
}  // namespace

std::span<const HandBackRow> BeiJiGuanView::getHandBack() const { return kHandBack; }

// BEIJI_STEP_WISH has no row because it needs no work on entry: it is the step in which
// onTouchBegan accepts food.
const StepEntry<BeiJiGuanView> BeiJiGuanView::kSteps[] = {
    {BEIJI_STEP_INTRO, &BeiJiGuanView::addIntro},
    {BEIJI_STEP_WAIT, &BeiJiGuanView::waitForWish},
    {BEIJI_STEP_DONE, &BeiJiGuanView::addDone},
};

void BeiJiGuanView::enterStep(int step) { enterFromTable(this, kSteps, step); }

void BeiJiGuanView::onRun() {
    loadLayouts({.file = "5_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "5.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .timeline = true, .loop = true});
    for (const char* bar : {"jindu_qie", "jindu_beijihu", "jindu_beijixiong"})
        if (ProgressBar* b = barOf(ui(bar))) b->setPercentage(0);
    for (const char* name : {"qie", "beijixiong", "huli"})
        if (Node* a = ui(name)) EffectManager::getInstance()->addZhaYan(a->getChildByName("yanpi"));
    if (Node* bubbles = ui("xiangfa"))
        for (Node* b : bubbles->getChildren()) b->setVisible(false);
    // Makes nine entries in the order 1, 2, 3, 1, 2, 3, 1, 2, 3. The food is drawn from 1 to 6 for
    // each on its own, so an animal may wish for the same food twice.
    for (int round = 0; round < 3; ++round)
        for (int a = 1; a <= 3; ++a) _wishes.push_back({a, static_cast<int>(lrand48() % 6) + 1, false});
    changeStepAfter(1.5f, BEIJI_STEP_INTRO);
}

void BeiJiGuanView::addIntro() {
    if (BeiJiDuiHuaView* d = BeiJiDuiHuaView::create()) {
        d->addRen(1);
        addChild(d);
    }
}

// The four seconds also cover the happy dance after a meal, which is over 3.5 seconds after the
// bite (1.0 until it starts, 2.5 long).
void BeiJiGuanView::waitForWish() {
    after(4.0f, [this] { addShiWu(); });
}

void BeiJiGuanView::addDone() {
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
}

// Picks one unused wish at random and opens its animal's bubble, or moves to the last step when
// none is left.
void BeiJiGuanView::addShiWu() {
    Node* bubbles = ui("xiangfa");
    if (bubbles)
        for (Node* b : bubbles->getChildren()) b->setVisible(false);
    bool left = false;
    for (const SHIWU& w : _wishes) left = left || !w.isUsed;
    if (!left) {
        changeStep(BEIJI_STEP_DONE);
        return;
    }
    std::size_t i;
    // Draws again until it hits an unused wish. It ends because the check above found at least
    // one, and the 9 must stay equal to the number of wishes made in onRun.
    do {
        i = static_cast<std::size_t>(lrand48() % 9);
    } while (_wishes[i].isUsed);
    _wishes[i].isUsed = true;
    // A copy is enough from here on, as the used mark is already in the list.
    const SHIWU wish = _wishes[i];
    if (!bubbles) return;
    for (Node* b : bubbles->getChildren()) {
        if (b->getTag() != wish.animal) {
            b->setVisible(false);
            continue;
        }
        b->setVisible(true);
        if (!b->getChildren().empty())
            if (auto* food = dynamic_cast<Sprite*>(b->getChildren().front())) {
                food->setTexture("ert_5/ert_sy/ert_xf" + std::to_string(wish.food) + ".png");
                // The tag is what onTouchMoved compares with the tray group's tag, so it must
                // change together with the picture.
                food->setTag(wish.food);
            }
        b->setScale(0);
        // The step changes only once the bubble is fully open, so food cannot be picked up during
        // the half second before.
        b->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1)),
                                      CallFunc::create([this] { changeStep(BEIJI_STEP_WISH); })));
    }
}

bool BeiJiGuanView::onTouchBegan(Touch* touch, Event*) {
    if (getStep() != BEIJI_STEP_WISH) return false;
    Node* tray = ui("shiwu");
    if (!tray) return false;
    for (Node* group : tray->getChildren()) {
        for (Node* piece : group->getChildren()) {
            if (!getIsClickNode(piece, touch->getLocation())) continue;
            setDropNode(piece);
            onDropBegin(touch, {.scale = 1.2f});
            return true;
        }
    }
    return false;
}

// Judges the food during the drag, not on release: the first touch of the feeding point on a
// visible part of the scene's wishing animal decides. The ghost is then hidden, and the test at
// the top ignores the rest of that drag, so one drag feeds or pains an animal once.
void BeiJiGuanView::onTouchMoved(Touch* touch, Event*) {
    Sprite* ghost = getDropingView();
    Node* piece = getDropNode();
    if (!piece || !ghost || !ghost->isVisible()) return;
    const Vec2 feed = getWorkingPoint(touch, kFeedingPoint);
    Node* bubbles = ui("xiangfa");
    if (bubbles) {
        for (Node* bubble : bubbles->getChildren()) {
            // Only the wishing animal's bubble is visible, so food held over the other two has no
            // effect.
            if (!bubble->isVisible()) continue;
            const Animal* a = animal(bubble->getTag());
            Node* body = a ? ui(a->node) : nullptr;
            if (!body) continue;
            for (Node* part : body->getChildren()) {
                if (!getIsClickNode(part, feed)) continue;
                ghost->setVisible(false);
                Node* wished = bubble->getChildren().empty() ? nullptr : bubble->getChildren().front();
                // The piece itself carries no food number: its group in the tray does. A piece
                // from group 4 is right when the bubble's picture has tag 4.
                const bool right = wished && piece->getParent() && wished->getTag() == piece->getParent()->getTag();
                if (right) {
                    setNodeState(piece, NODE_GONE);
                    // Three meals bring the bar from 0 to 33.3, 66.6 and 99.9.
                    if (ProgressBar* bar = barOf(ui(a->bar))) bar->setPercentage(bar->getPercentage() + 33.3f);
                    for (Node* b : bubbles->getChildren()) b->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0)));
                    const int tag = bubble->getTag();
                    // One second is the length of the chewing below (five rounds of 0.2 seconds)
                    // and of the shrinking bite, so the dance starts when both are over.
                    after(1.0f, [this, tag] { onHappy(tag); });
                    SoundManager::getInstance()->playEffect("ert_5/chidongxi.mp3");
                    if (Node* mouth = body->getChildByName("zui")) {
                        mouth->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), Hide::create(),
                                                                         DelayTime::create(0.1f), Show::create()),
                                                        5));
                        Sprite* bite = ghost->getSpriteFrame() ? Sprite::createWithSpriteFrame(ghost->getSpriteFrame())
                                                               : Sprite::create();
                        bite->setPosition(mouth->getPosition());
                        body->addChild(bite);
                        bite->runAction(Sequence::create(
                            Spawn::create(Sequence::create(RotateTo::create(0.5f, 180), RotateTo::create(0.5f, 360)),
                                          ScaleTo::create(1.0f, 0)),
                            RemoveSelf::create()));
                    }
                } else {
                    // Marks the refusal: onTouchEnded sees an opacity other than 255 and keeps the
                    // same wish open for another try.
                    ghost->setOpacity(0);
                    SoundManager::getInstance()->playEffect(a->unhappySound);
                    showPained(body);
                }
                // Several parts of the body may lie under the point; stopping at the first keeps
                // the meal from counting twice.
                break;
            }
        }
    }
    onDropMove(touch);
}

void BeiJiGuanView::showPained(Node* body) {
    // A face as well as a sound: the smile gives way to a frown for a moment.
    Node* face = body->getChildByName("tongku");
    Node* mouth = body->getChildByName("zui");
    if (!face) return;
    // Cancels the timer of an earlier frown. With wrong foods at 0 and 1.0 seconds, the old timer
    // would bring the smile back at 1.2; now the frown lasts until 2.2.
    face->stopActionByTag(kPainedTag);
    face->setVisible(true);
    if (mouth) mouth->setVisible(false);
    Action* back = Sequence::create(DelayTime::create(kPainedSeconds), CallFunc::create([face, mouth] {
                                        face->setVisible(false);
                                        if (mouth) mouth->setVisible(true);
                                    }));
    back->setTag(kPainedTag);
    face->runAction(back);
}

// Swaps the animal for its dance for 2.5 seconds, then shows it again and removes the dance.
void BeiJiGuanView::onHappy(int tag) {
    const Animal* a = animal(tag);
    if (!a) return;
    SoundManager::getInstance()->playEffect(a->happySound);
    Node* body = ui(a->node);
    // Loaded without scaling or placing, because as a child of the UI node it takes on that node's
    // scale and position.
    Node* dance = ReaderManager::getActionNodeFromStudio(a->happyAnimation, ALIGN_NONE, SCALE_NONE, false);
    if (body) body->setVisible(false);
    if (dance && getUINode()) getUINode()->addChild(dance);
    after(2.5f, [body, dance] {
        if (body) body->setVisible(true);
        if (dance) dance->removeFromParent();
    });
}

void BeiJiGuanView::onTouchEnded(Touch* touch, Event*) {
    if (!getDropNode()) return;
    Sprite* ghost = getDropingView();
    // True only after a right meal. It has to be read before onDropEnd closes the drag.
    if (ghost && !ghost->isVisible() && ghost->getOpacity() == 255) {
        if (Node* tray = ui("shiwu")) {
            for (Node* group : tray->getChildren()) {
                // A group is refilled only when none of its pieces is active; one with food left
                // stays as it is.
                if (group->getChildren().empty() || !noneActive(group)) continue;
                for (Node* piece : group->getChildren()) {
                    setNodeState(piece, NODE_ACTIVE);
                    piece->setScale(0);
                    piece->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 1)));
                }
            }
        }
        changeStep(BEIJI_STEP_WAIT);
    }
    // Runs for every drag, whether the food was eaten, refused or let go elsewhere.
    onDropEnd(touch);
}

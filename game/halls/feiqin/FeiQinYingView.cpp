/*
 * Runs a catching game in which the eagle follows the finger, birds raise a count and a vulture
 * ends the try. Steps drive it: greeting, countdown, play, then won or lost, and a lost try goes
 * back to the countdown. Birds and vultures are children of one sky node and are told apart by
 * name when the finger moves. Spawning keeps itself going through a delayed call on that sky node,
 * and the step check ends it.
 */
#include "halls/feiqin/FeiQinYingView.h"

#include <cstdlib>
#include <string>

#include "fx/EffectManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

namespace {
constexpr const char* kBird1 = "ert_2/ert_ying/ert_xiaoniao1.png";
constexpr const char* kBird2 = "ert_2/ert_ying/ert_xiaoniao2.png";
constexpr const char* kVulture = "2_ying_diao_animate.csb";

// The keeper's line and a lost try lead to the countdown, the countdown to
// the game, the well-done panel out of it.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 3, FeiQinYingView::STEP_PREPARE},
    {Closer::Countdown, 1, FeiQinYingView::STEP_PLAY},
    {Closer::Fail, 1, FeiQinYingView::STEP_PREPARE},
    {Closer::Success, 1, FeiQinYingView::STEP_LEAVE},
};

// Read afresh on each call, in world points, so results must be converted before they are used as
// node positions.
Size window() { return Director::getInstance()->getWinSize(); }

// A height in the middle half of the window.
float middleHeight() {
    // With a window 640 high the band is 320, so the result runs from 160 to 479. The test for a
    // band of zero avoids a remainder by zero.
    const Size w = window();
    const long band = static_cast<long>(w.height * 0.5f);
    return static_cast<float>(band > 0 ? lrand48() % band : 0) + w.height * 0.25f;
}
}  // namespace

// When init fails the view is deleted and null comes back; the callback is then never called.
FeiQinYingView* FeiQinYingView::create(std::function<void()> backToHall) {
    auto* view = new FeiQinYingView();
    view->_backToHall = std::move(backToHall);  // before onRun, which may need it
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

std::span<const HandBackRow> FeiQinYingView::getHandBack() const { return kHandBack; }

const StepEntry<FeiQinYingView> FeiQinYingView::kSteps[] = {
    {STEP_HELLO, &FeiQinYingView::addHello},  {STEP_PREPARE, &FeiQinYingView::addPrepare},
    {STEP_PLAY, &FeiQinYingView::addPlay},    {STEP_WON, &FeiQinYingView::addWon},
    {STEP_LOST, &FeiQinYingView::addLost},    {STEP_LEAVE, &FeiQinYingView::addLeave},
};

void FeiQinYingView::enterStep(int step) { enterFromTable(this, kSteps, step); }

// STEP_START has no row in kSteps; the first step with an entry comes a second later, once the
// layouts are loaded and the wings beat.
void FeiQinYingView::onRun() {
    changeStep(STEP_START);
    loadLayouts({.file = "2_ying_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "2_ying.csb", .align = ALIGN_BOTTOM_CENTER, .scale = SCALE_FIT});
    addYingAction();
    changeStepAfter(1.0f, STEP_HELLO);
}

// Two wing pictures take turns: "shang" shows for 0.2 seconds while "xia" is hidden, then the
// other way round, so a full beat lasts 0.4 seconds. Both loops must keep the same length or the
// pictures would drift apart.
void FeiQinYingView::addYingAction() {
    Node* ying = ui("ying");
    if (!ying) return;
    const float t = kFlapSeconds;
    if (Node* up = ying->getChildByName("shang"))
        // The wings flap all along, but their beat is the sound of the
        // child's flight: silent under the keeper, the countdown and the panels.
        up->runAction(RepeatForever::create(Sequence::create(CallFunc::create([this, ying] {
                                                                 if (getStep() == STEP_PLAY && ying->isVisible())
                                                                     SoundManager::getInstance()->playEffect("ert_2/chibang.mp3");
                                                             }),
                                                             Show::create(), DelayTime::create(t), Hide::create(),
                                                             DelayTime::create(t))));
    if (Node* down = ying->getChildByName("xia"))
        down->runAction(RepeatForever::create(
            Sequence::create(Hide::create(), DelayTime::create(t), Show::create(), DelayTime::create(t))));
}

void FeiQinYingView::addHello() {
    if (FeiQinDuiHuaView* d = FeiQinDuiHuaView::create()) {
        d->addRen(3);
        addChild(d);
    }
}

// Entered after the greeting and after every lost try, so it must undo what a try leaves behind:
// the old count on the label, birds still in the sky, and the eagle hidden by the vulture.
void FeiQinYingView::addPrepare() {
    if (auto* label = dynamic_cast<Label*>(ui("kuang/label"))) label->setString("0");
    if (Node* sky = ui("niao")) sky->removeAllChildren();
    if (Node* ying = ui("ying")) {
        ying->setVisible(true);
        ying->setPosition(kStartX, kStartY);
    }
    if (Node* countdown = DaoJiShiView::create()) addChild(countdown);
}

// The count is cleared before changeNiao, which writes the label and also tests for a win; a count
// left at six would win at once.
void FeiQinYingView::addPlay() {
    _caught = 0;
    changeNiao();
    addNiao();
}

void FeiQinYingView::addWon() {
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
    SoundManager::getInstance()->playEffect("ert_1/shengli.mp3");
}

void FeiQinYingView::addLost() {
    if (Node* frame = ui("kuang")) frame->stopAllActions();
    if (Node* d = FailDuiHuaView::create()) addChild(d);
}

// The view leaves after a one-second wait. The callback comes first and may already drop the view,
// so a reference is held until removeFromParent has run; without it that call could reach a freed
// object.
void FeiQinYingView::addLeave() {
    EffectManager::getInstance()->addZhuanChang();
    if (Node* uiNode = getUINode())
        uiNode->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                               RefPtr<Node> keep(this);  // the hall may clear us
                                               if (_backToHall) _backToHall();
                                               removeFromParent();
                                           })));
}

// Works in the sky's own coordinates. With an unscaled sky at the origin, a window 1000 wide and a
// margin of 80, a flight runs from x 1080 to -80. Start and end heights are drawn separately, so
// most paths slant.
std::pair<Vec2, Vec2> FeiQinYingView::flightPath(Node* sky, float margin) {
    const Size w = window();
    Vec2 from = sky->convertToNodeSpace(Vec2(w.width, middleHeight()));
    from.x += margin;
    Vec2 to = sky->convertToNodeSpace(Vec2(0, middleHeight()));
    to.x -= margin;
    return {from, to};
}

// Each call adds one bird and books the next call three seconds later, so the sixth bird comes 15
// seconds into play at the earliest. Outside STEP_PLAY the call returns before booking another,
// which ends the chain.
void FeiQinYingView::addNiao() {
    Node* sky = ui("niao");
    if (getStep() != STEP_PLAY || !sky) return;
    if (Sprite* bird = Sprite::create(kBird1)) {
        // onTouchMoved finds birds by this name.
        bird->setName("niao");
        bird->setScale(-1);  // the picture is drawn the other way up
        sky->addChild(bird);
        const auto [from, to] = flightPath(sky, bird->getContentSize().width);
        bird->setPosition(from);
        // A missed bird removes itself at the far edge and costs nothing.
        bird->runAction(Sequence::create(MoveTo::create(kFlySeconds, to), RemoveSelf::create()));
        Animation* flap = Animation::create();
        flap->addSpriteFrameWithFile(kBird2);
        flap->addSpriteFrameWithFile(kBird1);
        flap->setDelayPerUnit(kFlapSeconds);
        if (Animate* a = Animate::create(flap)) bird->runAction(RepeatForever::create(a));
    }
    // One call in three, on average, also sends a vulture.
    if (lrand48() % 3 == 0) addDiao();
    sky->runAction(Sequence::create(DelayTime::create(kBirdEvery), CallFunc::create([this] { addNiao(); })));
}

// The loaded root and its body child both bear the name "diao": the root is what moves, the body
// is what a touch is tested against. The body also holds an eagle picture, kept hidden until the
// vulture makes its catch.
void FeiQinYingView::addDiao() {
    Node* sky = ui("niao");
    if (!sky) return;
    Node* vulture = ReaderManager::getActionNodeFromStudio(kVulture, ALIGN_NONE, SCALE_NONE, true);
    Node* body = vulture ? vulture->getChildByName("diao") : nullptr;
    if (!body) return;
    if (Node* held = body->getChildByName("ying")) held->setVisible(false);
    vulture->setName("diao");
    sky->addChild(vulture);
    const auto [from, to] = flightPath(sky, body->getContentSize().width);
    vulture->setPosition(from);
    SoundManager::getInstance()->playEffect("ert_2/diaolaile.mp3");
    // The vulture waits one second outside the window, just as long as the warning flashes, then
    // crosses in five.
    vulture->runAction(Sequence::create(DelayTime::create(kVultureWaits), MoveTo::create(kFlySeconds, to),
                                        RemoveSelf::create()));

    // The warning: the whole window's edge and an "!" where it comes in.
    const Size w = window();
    if (Sprite* border = Sprite::create("ert_2/hongbian.png")) {
        const Size s = border->getContentSize();
        border->setPosition(convertToNodeSpace(Vec2(w.width / 2, w.height / 2)));
        // Width and height are scaled apart, so the border fills any window shape: a picture 500
        // wide is doubled in a window 1000 wide.
        border->setScale(w.width / s.width, w.height / s.height);
        addChild(border, 100);
        flash(border);
    }
    if (Sprite* mark = Sprite::create("ert_2/tanhao.png")) {
        // The height goes through world space because the mark is a child of this view and the
        // vulture a child of the sky.
        const float startY = sky->convertToWorldSpace(vulture->getPosition()).y;
        mark->setPosition(convertToNodeSpace(Vec2(w.width - 50, startY)));
        addChild(mark);
        flash(mark);
    }
}

// Five fades of 0.2 seconds make one second, matching kVultureWaits; change one and the other
// should follow.
void FeiQinYingView::flash(Node* n) {
    n->runAction(Sequence::create(FadeTo::create(0.2f, 100), FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 100),
                                  FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 0), RemoveSelf::create()));
}

// The eagle is set right under the finger, and the hits are tested at the finger's point too.
// Children are tried in order and the first hit ends the call, so one move catches at most one
// bird.
void FeiQinYingView::onTouchMoved(Touch* touch, Event*) {
    if (getStep() != STEP_PLAY) return;
    Node* ying = ui("ying");
    Node* sky = ui("niao");
    if (!ying || !sky) return;
    const Vec2 at = touch->getLocation();
    ying->setPosition(ying->getParent()->convertToNodeSpace(at));
    for (Node* c : sky->getChildren()) {
        if (c->getName() == "niao" && getIsClickNodeRect(c, at, kCatchSide)) {
            SoundManager::getInstance()->playEffect("ert_2/niaobeichi.mp3");
            // Removing a child changes the list being looped over, so the return below must stay.
            c->removeFromParent();
            ++_caught;
            changeNiao();
            return;
        }
        Node* body = c->getName() == "diao" ? c->getChildByName("diao") : nullptr;
        if (body && getIsClickNode(body, at)) {
            ying->setVisible(false);
            if (Node* held = body->getChildByName("ying")) held->setVisible(true);
            SoundManager::getInstance()->playEffect("ert_2/beidiaochi.mp3");
            // Leaving STEP_PLAY makes further moves return at the top, so the eagle can't be
            // caught twice.
            changeStep(STEP_LOST);
            return;
        }
    }
}

// Called at the start of play with a count of 0 just to write the label, and after each catch; the
// sixth catch wins.
void FeiQinYingView::changeNiao() {
    if (auto* label = dynamic_cast<Label*>(ui("kuang/label"))) label->setString(std::to_string(_caught));
    if (_caught >= kBirdsToWin) changeStep(STEP_WON);
}

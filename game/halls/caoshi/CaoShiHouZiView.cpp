#include "halls/caoshi/CaoShiHouZiView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"
#include "views/ScreenScale.h"
#include "views/Stage.h"
#include "views/StepEndView.h"

namespace {
// The keeper's line and every lost game lead to a fresh ladder and the
// countdown; the countdown starts the jumping; the well-done panel leads
// back to the hall.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 3, CAOSHI_STEP_HOUZI_READY},
    {Closer::Countdown, 1, CAOSHI_STEP_HOUZI_PLAY},
    {Closer::Fail, 1, CAOSHI_STEP_HOUZI_READY},
    {Closer::Success, 1, CAOSHI_STEP_HOUZI_DONE},
};

constexpr const char* kBranch = "ert_1/ert_hozi/ert_youxi/ert_shuzhi";  // + kind (+ 2 on the right) + ".png"
constexpr const char* kPeach = "ert_1/ert_hozi/ert_youxi/ert_taozi.png";

constexpr float kLeftX = 120, kRightX = 900;
constexpr float kFirstBase = -180, kFirstRise = 267, kRowRise = 164;
constexpr float kSeatY = 20;  // the monkey sits on the bark, above the branch's middle
constexpr Vec2 kLeftPeach{484, 127}, kRightPeach{150, 127};
// The branch pictures are 634 wide and reach the middle of the window, so a
// tap anywhere beside a branch's row counts; the monkey sits near the trunk
// end, this far along the picture, and the peach lies out towards the tip.
constexpr Vec2 kLeftAnchor{230.0f / 634, 0.5f}, kRightAnchor{404.0f / 634, 0.5f};
constexpr float kJumpHeight = 200, kFallDepth = 768, kCloudAway = -300, kCloudY = 107;
// From the middle of the layout out to the trunk ends of the branches, which
// stand a little past its edges: the ladder is scaled so they keep clear of
// the HUD column, and its middle stays the window's, where the taps divide.
constexpr float kLadderHalf = 512 + 230 - 120, kHudGap = 8;
constexpr float kDesignH = 768, kFrameTopGap = 10;

int coinToss() { return static_cast<int>(lrand48() % 2) + 1; }

Sprite* makeBranch(int kind, bool left, bool withPeach) {
    Sprite* b = Sprite::create(kBranch + std::to_string(left ? kind : kind + 2) + ".png");
    if (!b) return nullptr;
    b->setTag(kind);
    b->setAnchorPoint(left ? kLeftAnchor : kRightAnchor);
    b->setOpacity(left ? CaoShiHouZiView::kLeftSide : CaoShiHouZiView::kRightSide);
    if (withPeach)
        if (Sprite* peach = Sprite::create(kPeach)) {
            peach->setPosition(left ? kLeftPeach : kRightPeach);
            b->addChild(peach);
        }
    return b;
}
}  // namespace

std::span<const HandBackRow> CaoShiHouZiView::getHandBack() const { return kHandBack; }

const StepEntry<CaoShiHouZiView> CaoShiHouZiView::kSteps[] = {
    {CAOSHI_STEP_HOUZI_HELLO, &CaoShiHouZiView::addHello},
    {CAOSHI_STEP_HOUZI_READY, &CaoShiHouZiView::addReady},
    {CAOSHI_STEP_HOUZI_PLAY, &CaoShiHouZiView::startPlay},
    {CAOSHI_STEP_HOUZI_WON, &CaoShiHouZiView::addWon},
    {CAOSHI_STEP_HOUZI_FALLEN, &CaoShiHouZiView::addFallen},
    {CAOSHI_STEP_HOUZI_DONE, &CaoShiHouZiView::goBack},
};

void CaoShiHouZiView::enterStep(int step) { enterFromTable(this, kSteps, step); }

void CaoShiHouZiView::onRun() {
    loadLayouts({.file = "1_houzi_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "1_houzi.csb", .align = ALIGN_BOTTOM_CENTER, .scale = SCALE_FIT});
    fitLadder();
    if (Node* monkey = ui("houzi")) monkey->setVisible(false);
    changeStep(CAOSHI_STEP_CHOOSE);  // created at the hall's choice; nothing to do yet
    changeStepAfter(1.0f, CAOSHI_STEP_HOUZI_HELLO);
}

void CaoShiHouZiView::onEnter() {
    HallView<BaseView>::onEnter();
    coverHall(true);
}

void CaoShiHouZiView::onExit() {
    coverHall(false);
    HallView<BaseView>::onExit();
}

void CaoShiHouZiView::coverHall(bool on) {
    _hallPictures.stop();
    if (!on) {
        for (const RefPtr<Node>& n : _hiddenHall) n->setVisible(true);
        _hiddenHall.clear();
        return;
    }
    if (!getParent() || !_hiddenHall.empty()) return;
    for (Node* n : getParent()->getChildren())
        if (n != this && n->isVisible()) {
            n->setVisible(false);
            _hiddenHall.emplace_back(n);
        }
    // Once frames without the hall are on the screen its pictures may go;
    // they come back from their files behind the transition home.
    after(0.2f, [] {
        if (Renderer* r = Director::getInstance()->getRenderer()) r->releaseUndrawn();
    });
}

void CaoShiHouZiView::fitLadder() {
    Node* root = getUINode();
    if (!root) return;
    const Size win = Director::getInstance()->getWinSize();
    const float clear = stage::hudColumnRight() + kHudGap;
    const float s = std::max(0.1f, std::min(win.height / kDesignH, (win.width / 2 - clear) / kLadderHalf));
    root->setScale(s);  // still pinned to the bottom middle
    // The cloud bank reaches both edges, the trunks the top.
    if (Node* cloud = ui("yun")) cloud->setScaleX(std::max(1.0f, win.width / s / cloud->getContentSize().width));
    for (Node* trunk : root->getChildren())
        if (trunk->getName() == "shugan")
            trunk->setScaleY(std::max(1.0f, (win.height / s - trunk->getPositionY()) / trunk->getContentSize().height));
    // The counter keeps the HUD's size and the top of the window, however
    // small the ladder had to become.
    if (Node* frame = ui("kuang")) {
        _frameScale = screen::smallScale() / s;
        frame->setScale(_frameScale);
        const float half = frame->getContentSize().height * _frameScale / 2;
        const Vec2 top = root->convertToNodeSpace(Vec2(win.width / 2, win.height));
        frame->setPosition(top - Vec2(0, half + kFrameTopGap / s));
    }
}

void CaoShiHouZiView::addHello() {
    if (CaoShiDuiHuaView* d = CaoShiDuiHuaView::create()) {
        d->addRen(3);
        addChild(d);
    }
}

void CaoShiHouZiView::addReady() {
    if (auto* label = dynamic_cast<Label*>(ui("kuang/label"))) label->setString("0");
    if (Node* frame = ui("kuang")) {
        frame->stopAllActions();
        frame->setScale(_frameScale);
    }
    if (Node* ladder = ui("shuzhi")) {
        ladder->stopAllActions();
        ladder->removeAllChildren();
        ladder->setPositionY(0);
    }
    if (Node* cloud = ui("yun")) {
        cloud->stopAllActions();
        cloud->setOpacity(255);
        cloud->setPositionY(kCloudY);
    }
    if (Node* monkey = ui("houzi")) {
        monkey->stopAllActions();
        monkey->setVisible(true);
        if (auto* s = dynamic_cast<Sprite*>(monkey)) s->setFlippedX(false);
    }
    addShuZhi();
    addShuZhi();
    if (Node* countdown = DaoJiShiView::create()) addChild(countdown);
}

void CaoShiHouZiView::startPlay() {
    _peaches = 0;
    changeTaoZi();
    _jumping = false;
}

void CaoShiHouZiView::addWon() {
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
    SoundManager::getInstance()->playEffect("ert_1/shengli.mp3");
}

void CaoShiHouZiView::addFallen() {
    SoundManager::getInstance()->playEffect("ert_1/zhuiluo.mp3");
    if (Node* frame = ui("kuang")) frame->stopAllActions();
    if (Node* d = FailDuiHuaView::create()) addChild(d);
}

void CaoShiHouZiView::goBack() {
    EffectManager::getInstance()->addZhuanChang();
    // The hall's pictures come back a few a frame once the cover is black
    // (its frames fading in are drawn whole), not all in the frame it shows.
    _hallPictures.start(_hiddenHall, EffectManager::kCoverInSeconds + kWarmAfterFade);
    after(1.0f, [this] {
        RefPtr<Node> keep(this);  // the hall's new step must not free us mid-call
        coverHall(false);
        if (auto* hall = dynamic_cast<StepMachine*>(getParent())) hall->changeStep(CAOSHI_STEP_HOUZI_DONE);
        removeFromParent();
    });
}

Vec2 CaoShiHouZiView::seatOn(Node* branch) {
    Node* monkey = ui("houzi");
    Vec2 world = branch->getParent()->convertToWorldSpace(branch->getPosition());
    return monkey->getParent()->convertToNodeSpace(world) + Vec2(0, kSeatY);
}

void CaoShiHouZiView::addShuZhi() {
    Node* ladder = ui("shuzhi");
    if (!ladder) return;
    const bool first = ladder->getChildren().empty();
    Node* last = first ? nullptr : ladder->getChildren().back();
    const float base = first ? kFirstBase : last->getPositionY();
    // Two broken branches never follow each other, so one of the two next
    // branches always holds; the very first one always does and has no peach.
    const int leftKind = first || last->getTag() == BROKEN ? WHOLE : coinToss();
    const float leftY = base + (first ? kFirstRise : kRowRise);
    if (Sprite* left = makeBranch(leftKind, true, leftKind == WHOLE && !first)) {
        left->setPosition(kLeftX, leftY);
        if (first) left->setName(kCurrent);
        ladder->addChild(left);
        if (first)
            if (Node* monkey = ui("houzi")) monkey->setPosition(seatOn(left));
    }
    const int rightKind = leftKind == BROKEN ? WHOLE : coinToss();
    if (Sprite* right = makeBranch(rightKind, false, rightKind == WHOLE)) {
        right->setPosition(kRightX, leftY + kRowRise);
        ladder->addChild(right);
    }
}

void CaoShiHouZiView::changeTaoZi() {
    if (auto* label = dynamic_cast<Label*>(ui("kuang/label"))) label->setString(std::to_string(_peaches));
    if (_peaches >= kToWin) changeStep(CAOSHI_STEP_HOUZI_WON);
}

void CaoShiHouZiView::onTouchEnded(Touch* touch, Event*) {
    if (getStep() != CAOSHI_STEP_HOUZI_PLAY || _jumping) return;
    Node* ladder = ui("shuzhi");
    if (!ladder) return;
    const Vec2 at = touch->getLocation();
    for (Node* branch : ladder->getChildren())
        if (getIsClickNode(branch, at)) {
            addTiaoYue(at.x <= Director::getInstance()->getWinSize().width / 2);
            return;
        }
}

void CaoShiHouZiView::addTiaoYue(bool left) {
    Node* ladder = ui("shuzhi");
    Node* monkey = ui("houzi");
    if (!ladder || !monkey) return;
    const std::vector<Node*>& branches = ladder->getChildren();
    std::size_t c = 0;
    while (c < branches.size() && branches[c]->getName() != kCurrent) ++c;
    if (c == branches.size()) return;
    // The children alternate left, right from the bottom up: the next branch
    // on the monkey's own side is two up, on the other side one up.
    const bool onLeft = branches[c]->getOpacity() == kLeftSide;
    const std::size_t target = c + (onLeft == left ? 2 : 1);
    if (target >= branches.size()) return;
    SoundManager::getInstance()->playEffect("ert_1/tiaoyue.mp3");
    _jumping = true;
    Node* from = branches[c];
    Node* to = branches[target];
    for (Node* b : branches) b->setName("");
    to->setName(kCurrent);
    const float rise = to->getPositionY() - from->getPositionY();
    if (auto* s = dynamic_cast<Sprite*>(monkey)) s->setFlippedX(to->getOpacity() == kRightSide);
    monkey->runAction(Sequence::create(JumpTo::create(kJumpSeconds, seatOn(to), kJumpHeight, 1),
                                       CallFunc::create([this, to, rise] { onLanded(to, rise); }),
                                       MoveBy::create(kScrollSeconds, Vec2(0, -rise)),
                                       CallFunc::create([this, to] { afterLanding(to); })));
    if (Node* cloud = ui("yun"); cloud && cloud->getOpacity() == 255) {
        cloud->setOpacity(254);
        cloud->runAction(MoveTo::create(0.5f, Vec2(cloud->getPositionX(), kCloudAway)));
    }
}

void CaoShiHouZiView::onLanded(Node* branch, float rise) {
    Node* juice = nullptr;
    if (!branch->getChildren().empty()) {
        Node* peach = branch->getChildren().front();
        ++_peaches;
        changeTaoZi();
        SoundManager::getInstance()->playEffect("ert_1/chitaozi.mp3");
        // The splash goes down with the ladder, not left hanging in the air.
        juice = ParManager::getInstance()->addParticleOn(getUINode(), "ert_1/particle_tz.plist", peach);
        peach->removeFromParent();
        if (Node* frame = ui("kuang")) {
            frame->stopAllActions();
            frame->setScale(_frameScale);
            frame->runAction(
                Sequence::create(ScaleTo::create(0.1f, 1.2f * _frameScale), ScaleTo::create(0.15f, _frameScale)));
        }
    }
    for (Node* n : {ui("shuzhi"), juice})
        if (n) n->runAction(MoveBy::create(kScrollSeconds, Vec2(0, -rise)));
}

void CaoShiHouZiView::afterLanding(Node* branch) {
    _jumping = false;
    addShuZhi();
    if (branch->getTag() == BROKEN) {
        addDiaoLuo(branch);
        changeStep(CAOSHI_STEP_HOUZI_FALLEN);
    }
}

void CaoShiHouZiView::addDiaoLuo(Node* branch) {
    if (branch) branch->runAction(MoveBy::create(0.5f, Vec2(0, -kFallDepth)));
    if (Node* monkey = ui("houzi")) monkey->runAction(MoveBy::create(0.5f, Vec2(0, -kFallDepth)));
}

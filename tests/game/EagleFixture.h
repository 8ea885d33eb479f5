#pragma once
// The eagle's catching game and the ways a player works it: a finger held on
// the sky that steers the eagle onto the little birds the scene shows, and
// around (or onto) the vultures.
#include <algorithm>

#include "GameFixture.h"
#include "halls/feiqin/FeiQinYingView.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"
#include "views/HallView.h"
#include "views/HallLayout.h"
#include "views/StepEndView.h"

namespace gametest {

class EaglePlayer : public GameFixture {
protected:
    using Step = FeiQinYingView::Step;
    static constexpr int kSteer = 0, kTap = 1;  // the steering finger, the other hand

    template <class V>
    static V* childView(Node* parent) {
        if (parent)
            for (Node* c : parent->getChildren())
                if (auto* v = dynamic_cast<V*>(c)) return v;
        return nullptr;
    }
    template <class V>
    V* waitForChild(Node* parent, double limit) {
        for (int f = 0; f < limit * 60; ++f) {
            if (V* v = childView<V>(parent)) return v;
            frames(1);
        }
        return nullptr;
    }
    Node* part(const char* path) { return game ? childAt(game->getUINode(), path) : nullptr; }
    Node* sky() { return part("niao"); }
    Node* eagle() { return part("ying"); }
    std::string score() { return dynamic_cast<Label*>(part("kuang/label"))->getString(); }
    std::vector<Node*> named(const char* name) {
        std::vector<Node*> out;
        for (Node* c : sky()->getChildren())
            if (c->getName() == name) out.push_back(c);
        return out;
    }
    std::vector<Node*> birds() { return named("niao"); }
    std::vector<Node*> vultures() { return named("diao"); }
    static Node* bodyOf(Node* vulture) { return vulture->getChildByName("diao"); }
    static Rect boxOf(Node* n) {
        return n->getNodeToWorldTransform().apply(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
    }
    static bool onScreen(Node* n, float inset = 60) {
        const Rect r = boxOf(n);
        return r.getMidX() > inset && r.getMidX() < 1024 - inset && r.getMidY() > inset && r.getMidY() < 768 - inset;
    }
    int childIndex(Node* n) {
        const auto& c = sky()->getChildren();
        return static_cast<int>(std::find(c.begin(), c.end(), n) - c.begin());
    }

    // The keeper's line over the game: wait for the bubble, tap it.
    bool closeKeeper() {
        DuiHuaView* hello = waitForChild<FeiQinDuiHuaView>(game, 3.0);
        if (!hello) return false;
        seconds(1.0);
        Node* bubble = hello->getUINode()->getChildByTag(hello->getCurrentBubble());
        if (!bubble || hello->getCurrentBubble() != 3) return false;
        tapWith(kTap, centreOf(bubble));
        seconds(1.2);
        return game->getStep() == Step::STEP_PREPARE;
    }
    // Go, 3, 2, 1.
    bool countDown() {
        DaoJiShiView* countdown = childView<DaoJiShiView>(game);
        if (!countdown) return false;
        tapWith(kTap, centreOf(countdown->getUINode()->getChildByTag(4)));
        for (int f = 0; f < 4 * 60 && game->getStep() != Step::STEP_PLAY; ++f) frames(1);
        return game->getStep() == Step::STEP_PLAY;
    }
    bool closePanel() {
        if (!childView<SuccessDuiHuaView>(game) && !childView<FailDuiHuaView>(game)) return false;
        seconds(0.6);
        tapWith(kTap, {512, 384});
        seconds(0.8);
        return true;
    }
    void tapWith(int finger, const Vec2& p) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        e->touchBegan(finger, p);
        frames(1);
        e->touchEnded(finger, p);
        frames(1);
    }

    // The steering finger: put down on the eagle, moved a little every frame.
    Vec2 finger;
    bool fingerDown = false;
    void putFingerDown() {
        finger = centreOf(eagle()->getChildByName("shang"));
        Director::getInstance()->getEventDispatcher()->touchBegan(kSteer, finger);
        fingerDown = true;
    }
    void liftFinger() {
        if (fingerDown) Director::getInstance()->getEventDispatcher()->touchEnded(kSteer, finger);
        fingerDown = false;
    }
    void moveFinger(const Vec2& p) {
        finger = p;
        Director::getInstance()->getEventDispatcher()->touchMoved(kSteer, p);
    }
    // Whether a point is near a vulture's body: a careful child keeps away.
    bool nearVulture(const Vec2& p, float margin = 70) {
        for (Node* v : vultures()) {
            const Rect r = boxOf(bodyOf(v));
            if (Rect(r.getMinX() - margin, r.getMinY() - margin, r.size.width + 2 * margin, r.size.height + 2 * margin)
                    .containsPoint(p))
                return true;
        }
        return false;
    }
    // One frame of play: the finger slides towards a bird on screen, never
    // into a vulture.
    void chaseStep(float stepLength = 30) {
        Node* target = nullptr;
        float best = 1e9f;
        for (Node* b : birds()) {
            const Vec2 c(boxOf(b).getMidX(), boxOf(b).getMidY());
            if (!onScreen(b) || nearVulture(c)) continue;
            const float d = c.distance(finger);
            if (d < best) best = d, target = b;
        }
        if (target) {
            const Vec2 c(boxOf(target).getMidX(), boxOf(target).getMidY());
            const Vec2 d = c - finger;
            const float len = d.length();
            const Vec2 next = len <= stepLength ? c : finger + d * (stepLength / len);
            if (!nearVulture(next)) moveFinger(next);
        }
        frames(1);
    }
    // Plays until the catch count reaches n (or the try ends).
    void catchUpTo(int n, double limit = 90) {
        for (int f = 0; f < limit * 60 && game->getCaught() < n && game->getStep() == Step::STEP_PLAY; ++f) chaseStep();
    }
    // Waits for a vulture to come into view and flies into it.
    void flyIntoAVulture(double limit = 90) {
        for (int f = 0; f < limit * 60 && game->getStep() == Step::STEP_PLAY; ++f) {
            for (Node* v : vultures())
                if (onScreen(bodyOf(v), 150)) {
                    const Vec2 c = centreOf(bodyOf(v));
                    for (int i = 1; i <= 10 && game->getStep() == Step::STEP_PLAY; ++i) {
                        moveFinger(finger + (c - finger) * (static_cast<float>(i) / 10));
                    }
                    frames(1);
                    return;
                }
            frames(1);
        }
    }
    // Until a vulture has just come in, none before it still in the sky.
    Node* waitForAVulture(double limit = 60) {
        for (int f = 0; f < limit * 60; ++f) {
            if (!vultures().empty()) return vultures().back();
            frames(1);
        }
        return nullptr;
    }

    FeiQinYingView* game = nullptr;
};

// The game laid over a hall of our own, as the bird hall lays it at its
// step 4: the hall's step goes back to 1 when the game is left.
class EagleStandInHall : public HallView<BaseView> {
public:
    static EagleStandInHall* create() { return createAutoreleased<EagleStandInHall>(); }
    const char* getClassName() const override { return "EagleStandInHall"; }
    std::span<const HandBackRow> getHandBack() const override { return {}; }
    bool onTouchBegan(Touch*, Event*) override { return ++taps, true; }
    int taps = 0;
    int backs = 0;

protected:
    void enterStep(int step) override {
        if (step == 1) ++backs;
        if (step != 4) return;
        if (FeiQinYingView* game = FeiQinYingView::create([this] { changeStep(1); })) addChild(game);
    }
};

class EagleGame : public EaglePlayer {
protected:
    SceneViews::StandIn standIn{CURRENTSCENE_FEIQIN, [] { return static_cast<Node*>(EagleStandInHall::create()); }};
    void SetUp() override {
        EaglePlayer::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_FEIQIN, false);
        hall = dynamic_cast<EagleStandInHall*>(mainView());
        ASSERT_NE(hall, nullptr);
        hall->changeStep(4);
        game = childView<FeiQinYingView>(hall);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getUINode(), nullptr);
        ASSERT_NE(eagle(), nullptr);
        ASSERT_NE(sky(), nullptr);
    }
    void TearDown() override {
        liftFinger();
        EaglePlayer::TearDown();
    }
    // Past the keeper and the countdown, the finger on the eagle.
    void play() {
        ASSERT_TRUE(closeKeeper());
        ASSERT_TRUE(countDown());
        putFingerDown();
    }
    EagleStandInHall* hall = nullptr;
};

}  // namespace gametest

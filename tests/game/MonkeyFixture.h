#pragma once
// The monkey's jumping game in the herbivore hall, and the ways a player
// reads it off the screen: where the monkey sits, which branch is next on
// each side, whether it is broken (its picture) and whether a peach is on
// it. Nothing here reads the game's own bookkeeping to choose a jump.
#include <string>
#include <vector>

#include "HerbivoreFixture.h"
#include "fx/ParManager.h"
#include "views/DaoJiShiView.h"
#include "views/StepEndView.h"

namespace gametest {

class MonkeyGame : public HerbivoreHall {
protected:
    void SetUp() override {
        HerbivoreHall::SetUp();
        ASSERT_NO_FATAL_FAILURE(openGame());
        ASSERT_NO_FATAL_FAILURE(listenToKeeper());
    }
    // The monkey chosen in the hall: its game covers the hall.
    void openGame() {
        tapAnimal("houzi");
        seconds(1.1);
        game = childOf<CaoShiHouZiView>(hall);
        ASSERT_NE(game, nullptr);
    }
    // The keeper's line about the game, tapped away: a ladder and the countdown.
    void listenToKeeper(const std::string& shotName = "") {
        seconds(1.0);
        ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_HELLO);
        DuiHuaView* talk = childOf<CaoShiDuiHuaView>(game);
        ASSERT_NE(talk, nullptr);
        seconds(1.2);
        if (!shotName.empty()) shot(shotName);
        Node* b = talk->getUINode()->getChildByTag(talk->getCurrentBubble());
        ASSERT_NE(b, nullptr);
        tap(centreOf(b));
        seconds(1.2);
        ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_READY);
    }
    // The go button, then three, two, one.
    void go() {
        auto* countdown = childOf<DaoJiShiView>(game);
        ASSERT_NE(countdown, nullptr);
        tap(centreOf(countdown->getUINode()->getChildByTag(4)));
        seconds(3.2);
        ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_PLAY);
    }

    Node* ladder() { return game->node("shuzhi"); }
    Node* monkey() { return game->node("houzi"); }
    static Vec2 worldOf(Node* n) { return ParManager::worldPositionOf(n); }
    float half() const { return Director::getInstance()->getWinSize().width / 2; }
    // Where the monkey's feet are on the screen.
    Vec2 feet() { return worldOf(monkey()); }
    // The branch under the monkey's feet.
    Node* seat() {
        Node* best = nullptr;
        float bestD = 1e9f;
        for (Node* b : ladder()->getChildren()) {
            const float d = (worldOf(b) - feet()).length();
            if (d < bestD) bestD = d, best = b;
        }
        return best;
    }
    static bool onTheLeft(Node* b, float half) { return worldOf(b).x <= half; }
    // The lowest branch on a side of the screen above the monkey's feet.
    Node* nextOn(bool left) {
        Node* best = nullptr;
        for (Node* b : ladder()->getChildren()) {
            const Vec2 at = worldOf(b);
            if (onTheLeft(b, half()) != left || at.y <= feet().y + 10) continue;
            if (!best || at.y < worldOf(best).y) best = b;
        }
        return best;
    }
    // What the picture shows: a snapped, leafless branch.
    static bool looksBroken(Node* b) {
        auto* s = dynamic_cast<Sprite*>(b);
        if (!s || !s->getTexture()) return false;
        const std::string& p = s->getTexture()->getPath();
        return p.ends_with("ert_shuzhi2.png") || p.ends_with("ert_shuzhi4.png");
    }
    static bool hasPeach(Node* b) {
        for (Node* c : b->getChildren())
            if (c->isVisible()) return true;
        return false;
    }
    // A tap on the branch itself, where the monkey would sit.
    void tapBranch(Node* b) { tap(worldOf(b)); }
    // Taps a branch and waits out the jump, the landing and the scroll.
    void jumpTo(Node* b) {
        tapBranch(b);
        seconds(CaoShiHouZiView::kJumpSeconds + CaoShiHouZiView::kScrollSeconds + 0.1);
    }
    // The next branch that holds, as a child picks it: a peach first.
    Node* safeNext() {
        for (bool left : {true, false})
            if (Node* b = nextOn(left); b && !looksBroken(b)) return b;
        return nullptr;
    }
    Node* brokenNext() {
        for (bool left : {true, false})
            if (Node* b = nextOn(left); b && looksBroken(b)) return b;
        return nullptr;
    }
    std::string score() {
        auto* l = dynamic_cast<Label*>(game->node("kuang/label"));
        return l ? l->getString() : "";
    }
    // Safe jumps until the counter shows n.
    void playTo(int n) {
        for (int i = 0; i < 3 * n && score() != std::to_string(n); ++i) {
            Node* b = safeNext();
            ASSERT_NE(b, nullptr) << "one of the next two branches always holds";
            jumpTo(b);
            ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_PLAY);
        }
        ASSERT_EQ(score(), std::to_string(n));
    }
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const std::string& e : effectsPlayed()) n += e == file;
        return n;
    }

    CaoShiHouZiView* game = nullptr;
};

}  // namespace gametest

/*
 * Checks which listeners a touch or key reaches, in what order, and what happens when listeners or
 * nodes change while an event is being handed out. The fixture's listeners write what they receive
 * to a shared log, which the tests compare with the expected sequence. A listener claims a touch
 * by returning true from its began handler, and only claimers get the later events of that touch.
 * Events go straight into the dispatcher, so no frames are played.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

class TouchDispatch : public EngineFixture {
protected:
    std::vector<std::string> log;

    // A listener that logs every event and claims when told to.
    EventListenerTouchOneByOne* make(const std::string& name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name and the claim are copied into the handlers, which are called long after make()
        // has returned.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return l;
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    void onNode(Node* n, const std::string& name, bool claims, bool swallows) {
        dispatcher()->addEventListenerWithSceneGraphPriority(make(name, claims, swallows), n);
    }
    void fixed(int priority, const std::string& name, bool claims, bool swallows) {
        dispatcher()->addEventListenerWithFixedPriority(make(name, claims, swallows), priority);
    }
    void tapAt(int id = 0) {
        dispatcher()->touchBegan(id, {10, 10});
        dispatcher()->touchMoved(id, {12, 10});
        dispatcher()->touchEnded(id, {12, 10});
    }
};

// Listeners are registered out of order, so only priority and drawing order can explain the log.
// No one claims the touch, so it goes all the way down: fixed -4 before -3, then the nodes in
// reverse drawing order, then fixed 5.
TEST_F(TouchDispatch, OrderIsNegativeFixedThenTopMostNodeThenPositiveFixed) {
    Node* below = addNode();
    Node* above = addNode();
    Node* child = addNode(below);  // drawn after below, before above
    onNode(below, "below", false, false);
    onNode(above, "above", false, false);
    onNode(child, "child", false, false);
    fixed(5, "fixed+5", false, false);
    fixed(-3, "fixed-3", false, false);
    fixed(-4, "fixed-4", false, false);
    dispatcher()->touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-4 began", "fixed-3 began", "above began", "child began",
                                             "below began", "fixed+5 began"}));
}

TEST_F(TouchDispatch, ZOrderDecidesWhoIsOnTop) {
    Node* a = addNode();
    Node* b = addNode();
    // b was added later and would otherwise be on top; a z order of 10 lifts a above it.
    a->setLocalZOrder(10);
    onNode(a, "a", false, false);
    onNode(b, "b", false, false);
    dispatcher()->touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began"}));
}

TEST_F(TouchDispatch, SwallowedClaimReachesNoOneElseAndLaterEventsGoToTheClaimerAlone) {
    Node* low = addNode();
    Node* high = addNode();
    onNode(low, "low", true, true);
    onNode(high, "high", true, true);
    tapAt();
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "high moved", "high ended"}));
}

// Swallowing counts only together with a claim: refuses has it set but returns false, so high is
// asked next. high claims without swallowing, so low is asked as well. Moves and ends then go to
// both claimers, the upper one first, and not to refuses.
TEST_F(TouchDispatch, NonSwallowingClaimLetsOthersClaimToo) {
    Node* low = addNode();
    Node* high = addNode();
    Node* refuses = addNode();
    onNode(low, "low", true, true);
    onNode(high, "high", true, false);
    onNode(refuses, "refuses", false, true);
    tapAt();
    EXPECT_EQ(log, (std::vector<std::string>{"refuses began", "high began", "low began", "high moved", "low moved",
                                             "high ended", "low ended"}));
}

TEST_F(TouchDispatch, PausedOrDetachedNodesAreSkippedButHiddenOnesAreNot) {
    Node* paused = addNode();
    Node* hidden = addNode();
    Node* detached = Node::create();
    // This node never joins the scene, so the test holds its own reference until the checks are
    // done.
    detached->retain();
    onNode(paused, "paused", true, false);
    onNode(hidden, "hidden", true, false);
    onNode(detached, "detached", true, false);
    paused->pause();
    // The dispatcher does not look at visibility, so a handler that should be quiet while its node
    // is hidden has to check that itself.
    hidden->setVisible(false);
    dispatcher()->touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"hidden began"}));
    detached->release();
}

TEST_F(TouchDispatch, ListenerRemovedDuringDispatchIsNotCalled) {
    Node* low = addNode();
    Node* high = addNode();
    auto* victim = make("low", true, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(victim, low);
    auto* killer = make("high", false, false);
    killer->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("high began");
        dispatcher()->removeEventListener(victim);
        // Refusing matters here: the touch goes on down, so low would be asked if it were still
        // registered.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(killer, high);
    dispatcher()->touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"high began"}));
}

TEST_F(TouchDispatch, NodeRemovedInItsOwnHandlerIsSafe) {
    Node* n = addNode();
    auto* l = make("n", true, true);
    l->onTouchEnded = [&](Touch*, Event*) {
        log.push_back("n ended");
        // The node goes away while a handler of its own listener is still running, so the
        // dispatcher must not depend on either still being registered when the call returns.
        n->removeFromParent();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    tapAt();
    // Draining lets go of whatever the pool still holds, so the checks below run after any
    // releases that were put off.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(log, (std::vector<std::string>{"n began", "n moved", "n ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TouchDispatch, ListenerAddedDuringDispatchWaitsForTheNextTouch) {
    Node* n = addNode();
    auto* l = make("first", false, false);
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first began");
        // Without the size check the second touch would add another listener. The new one misses
        // the touch in progress; on the next, its positive priority puts it after the node's
        // listener.
        if (log.size() == 1) fixed(10, "late", false, false);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher()->touchBegan(0, {1, 1});
    dispatcher()->touchEnded(0, {1, 1});
    dispatcher()->touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "first began", "late began"}));
}

TEST_F(TouchDispatch, SeveralTouchesAtOnceByIdAndCleanupDropsListeners) {
    Node* n = addNode();
    std::vector<int> ended;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->getID()); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // Both touches are down together and the second is lifted first, so each end has to find its
    // own touch by id, not by order.
    dispatcher()->touchBegan(1, {1, 1});
    dispatcher()->touchBegan(2, {5, 5});
    dispatcher()->touchEnded(2, {5, 5});
    dispatcher()->touchEnded(1, {1, 1});
    EXPECT_EQ(ended, (std::vector<int>{2, 1}));
    // Only the difference is compared, so listeners registered elsewhere do not upset the check.
    std::size_t before = dispatcher()->listenerCount();
    n->removeFromParent();
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
}

TEST_F(TouchDispatch, KeyboardReachesEveryLiveListener) {
    Node* n = addNode();
    std::vector<int> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(static_cast<int>(k)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher()->keyReleased(KeyCode::KEY_BACK);
    n->pause();
    // The node is paused by now, so this second release is not delivered and keys holds a single
    // 6, the number behind KEY_BACK.
    dispatcher()->keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(keys, (std::vector<int>{6}));
}

}  // namespace

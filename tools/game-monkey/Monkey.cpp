/*
 * Turns seeded random numbers into touches and back keys on the running game, and lets the game
 * advance between them. playOne draws the kind of event, notes it before carrying it out, so that
 * a hang or crash still shows it, and then waits a random number of frames. Named targets are
 * collected afresh from the running scene for each pick, so they follow what the game shows at
 * that moment. All choices draw from one generator, so adding, removing or reordering a draw
 * changes what a given seed plays.
 */
#include "Monkey.h"

#include <algorithm>
#include <cstdio>

#include "app/MainLayer.h"
#include "engine/engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/NodePath.h"

using namespace engine;

namespace {

// Visits children before the node itself. An unnamed or hidden node is left out, but its children
// have already been looked at on their own account.
void collectNamed(Node* n, const Rect& screen, std::vector<std::pair<Node*, Vec2>>& out) {
    for (Node* c : n->getChildren()) collectNamed(c, screen, out);
    if (n->getName().empty() || !NodePath::isShown(n)) return;
    Rect box = NodePath::worldBoundingBox(n);
    // A node without a visible area gives no sensible place to touch.
    if (box.size.width < 1 || box.size.height < 1) return;
    Vec2 mid(box.getMidX(), box.getMidY());
    if (screen.containsPoint(mid)) out.push_back({n, mid});
}

}  // namespace

void Monkey::frames(int n) {
    // Noted every frame: the logo, for one, is gone before a long first wait ends.
    for (int i = 0; i < n && !_app.isQuitting(); ++i) {
        _app.advanceFrame();
        ++_frames;
        if (Node* view = MainLayer::getInstance()->getUINode()) _scenes.insert(view->getClassName());
    }
}

void Monkey::note(const std::string& what) {
    _recent.push_back(what);
    // Keeps the twelve newest notes; the oldest drops off the front.
    if (_recent.size() > 12) _recent.pop_front();
}

Vec2 Monkey::randomPoint() {
    Size win = Director::getInstance()->getWinSize();
    // Both bounds of pick are inclusive, hence the - 1: a 1024 wide window gives 0 to 1023. The
    // braces also fix that x is drawn before y, which replaying a seed relies on.
    return {static_cast<float>(pick(0, static_cast<int>(win.width) - 1)),
            static_cast<float>(pick(0, static_cast<int>(win.height) - 1))};
}

Vec2 Monkey::namedPoint(std::string* name) {
    Scene* scene = Director::getInstance()->getRunningScene();
    Size win = Director::getInstance()->getWinSize();
    std::vector<std::pair<Node*, Vec2>> named;
    if (scene) collectNamed(scene, Rect(0, 0, win.width, win.height), named);
    if (named.empty()) {
        *name = "(nothing named)";
        return randomPoint();
    }
    const auto& [node, at] = named[static_cast<std::size_t>(pick(0, static_cast<int>(named.size()) - 1))];
    *name = node->getName();
    return at;
}

static std::string at(const Vec2& p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

void Monkey::tap(const Vec2& p) {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, p);
    // Holds the finger down for one frame, so the game runs an update between press and release.
    frames(1);
    e->touchEnded(0, p);
}

void Monkey::drag(const Vec2& from, const Vec2& to, int steps) {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, from);
    for (int i = 1; i <= steps; ++i) {
        frames(1);
        // Counting from 1 to steps puts the last move exactly on the target: 4 steps move to 25,
        // 50, 75 and 100 percent of the way.
        e->touchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
    }
    frames(1);
    e->touchEnded(0, to);
}

void Monkey::twoFingers() {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    std::string a, b;
    Vec2 p0 = namedPoint(&a), p1 = namedPoint(&b);
    Vec2 to = randomPoint();
    int order = pick(0, 1), steps = pick(1, 30);
    note("two fingers: 0 on " + a + " " + at(p0) + " dragged to " + at(to) + ", 1 on " + b + " " + at(p1) +
         (order ? ", 1 lifts first" : ", 0 lifts first"));
    // Finger 1 may land first, as the hall-switch-during-drag case wants.
    if (order) e->touchBegan(1, p1);
    e->touchBegan(0, p0);
    if (!order) e->touchBegan(1, p1);
    for (int i = 1; i <= steps; ++i) {
        frames(1);
        e->touchMoved(0, p0 + (to - p0) * (static_cast<float>(i) / steps));
        if (i == steps / 2) {
            if (order) e->touchEnded(1, p1);
            else e->touchEnded(0, p0 + (to - p0) * 0.5f);
        }
    }
    frames(pick(0, 30));
    if (order) e->touchEnded(0, to);
    else e->touchEnded(1, p1);
}

void Monkey::playOne() {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    // Out of 100: 45 taps on named nodes, 15 taps anywhere, 20 drags, 12 two-finger plays and 8
    // back keys.
    int kind = pick(0, 99);
    std::string name;
    if (kind < 45) {
        Vec2 p = namedPoint(&name);
        note("tap " + name + " " + at(p));
        tap(p);
    } else if (kind < 60) {
        Vec2 p = randomPoint();
        note("tap " + at(p));
        tap(p);
    } else if (kind < 80) {
        // Of the twenty drags, 60 to 69 end anywhere and 70 to 79 end on another named pick.
        Vec2 from = namedPoint(&name), to = kind < 70 ? randomPoint() : namedPoint(&name);
        int steps = pick(1, 40);
        note("drag from " + at(from) + " to " + at(to) + " in " + std::to_string(steps) + " frames");
        drag(from, to, steps);
    } else if (kind < 92) {
        twoFingers();
    } else {
        note("key back");
        e->keyPressed(KeyCode::KEY_BACK);
        e->keyReleased(KeyCode::KEY_BACK);
    }
    // One wait in four is long, 30 to 240 frames, which gives transitions and timed events a
    // chance to finish; the others are short, so input also lands in the middle of them.
    int wait = pick(0, 3) == 0 ? pick(30, 240) : pick(1, 20);
    frames(wait);
}

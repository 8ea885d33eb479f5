/*
 * Plays the lion's and the tiger's treatment from start to end, asserting the step the hall moves
 * to after each action. chooseLion() or chooseTiger() comes first and leaves the hall at the first
 * tool; groomLion() or treatTiger() then goes on to the end or to a given step. Under them,
 * members() and centres() turn the nodes now on screen into targets, and drag() steers a tool's
 * working point over those. The waits are part of the order: they give tools and panels time to
 * arrive before the next touch.
 */
#pragma once
// The beast hall, entered fresh for every test, and the ways a player goes
// through it: tapping an animal, the keeper's bubbles, a tool dragged so
// that its working end (not the finger) passes over what it cleans.
#include <vector>

#include "GameFixture.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/mengshou/MengShouLaoHuToolView.h"
#include "halls/mengshou/MengShouLaoHuYaView.h"
#include "halls/mengshou/MengShouLaoHuZuiView.h"
#include "halls/mengshou/MengShouShiZiChongZiView.h"
#include "halls/mengshou/MengShouShiZiToolView.h"
#include "views/DuiHuaView.h"
#include "views/HallLayout.h"
#include "views/StepEndView.h"

namespace gametest {

class Beast : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MENGSHOU, false);
        hall = dynamic_cast<MengShouGuanView*>(mainView());
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getUINode(), nullptr);
    }
    static EventDispatcher* touches() { return Director::getInstance()->getEventDispatcher(); }
    Node* ui(const char* path) { return childAt(hall->getUINode(), path); }
    // Null while the close-up is not open; members() turns a null group into an empty list.
    Node* mouth(const char* path) { return hall->getZuiView() ? hall->getZuiView()->item(path) : nullptr; }
    Node* lionTool(const char* name) { return hall->getShiZiTool()->getTool(name); }
    Node* tigerTool(const char* name) { return hall->getLaoHuTool()->getTool(name); }
    template <class V>
    V* child() {
        // Goes through direct children and passes over hidden ones, so a panel that exists but is
        // not shown counts as absent.
        for (Node* c : hall->getChildren())
            if (auto* v = dynamic_cast<V*>(c); v && v->isVisible()) return v;
        return nullptr;
    }
    // Every member of a group, as the screen shows them now.
    static std::vector<Node*> members(Node* group, int opacity = -1) {
        // A negative opacity means any. Otherwise the match is exact, so 255 leaves out nodes that
        // are faint or still fading.
        std::vector<Node*> out;
        if (group)
            for (Node* c : group->getChildren())
                if (c->isVisible() && (opacity < 0 || c->getOpacity() == opacity)) out.push_back(c);
        return out;
    }
    static std::vector<Vec2> centres(const std::vector<Node*>& nodes) {
        std::vector<Vec2> out;
        for (Node* n : nodes) out.push_back(centreOf(n));
        return out;
    }

    static Rect worldBox(Node* n) {
        return n->getNodeToWorldTransform().apply(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
    }
    // A point on `target` (or within `slack` of its box) that lies on none
    // of the nodes to keep away from: the groups overlap on the fur and teeth.
    static Vec2 pointOn(Node* target, const std::vector<Node*>& avoid, float slack = 0) {
        // Tries a 9 by 9 grid from 5% to 95% of the widened box. A box 100 wide with slack 10
        // becomes 120 wide from -10, so its columns run from -4 to 104.
        const Rect r = worldBox(target);
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                const Vec2 p(r.getMinX() - slack + (r.size.width + 2 * slack) * (0.05f + 0.9f * i / 8),
                             r.getMinY() - slack + (r.size.height + 2 * slack) * (0.05f + 0.9f * j / 8));
                bool clear = true;
                for (Node* a : avoid) clear = clear && !worldBox(a).containsPoint(p);
                if (clear) return p;
            }
        // This marks the test as failed without leaving the function, so a point still has to be
        // returned.
        ADD_FAILURE() << "no clear point on " << target->getName();
        return centreOf(target);
    }

    // The keeper's bubble n, once it has popped up, tapped away.
    void talk(int line, const char* shotName = nullptr) {
        seconds(1.0);
        auto* d = child<MengShouDuiHuaView>();
        ASSERT_NE(d, nullptr);
        if (shotName) shot(shotName);
        // The bubble's tag is the line number: 1 for the lion's talk, 2 for the tiger's.
        tap(centreOf(d->getUINode()->getChildByTag(line)));
        seconds(1.2);
    }
    void chooseLion(bool withShots = false) {
        tap(centreOf(ui("shizi/shenti")));
        seconds(0.6);
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHIZI_TALK);
        talk(1, withShots ? "beast-05-lion-talk" : nullptr);
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_JIANDAO);
        seconds(1.1);  // the scissors fly in
    }
    void chooseTiger(bool withShots = false) {
        tap(centreOf(ui("laohu/shenti")));
        seconds(0.6);
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_LAOHU_TALK);
        talk(2, withShots ? "beast-13-tiger-talk" : nullptr);
        // Two waits follow, because the hall goes from this step to the next by itself while the
        // close-up opens.
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_ZUI);
        seconds(1.1);  // the close-up opens
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_KOUQI);
        seconds(1.1);  // the spray flies in
    }

    // Where the finger must be for the tool's working point to be at target.
    static Vec2 fingerFor(Sprite* ghost, const Vec2& target, const Vec2& share) {
        const Size s = ghost->getContentSize();
        // The finger ends up right of and below the target. For a 100x100 picture at scale 1 and a
        // share of (0.3, 0.2), a target at (500, 400) puts it at (530, 380). The picture's present
        // scale counts, so it must have finished growing.
        return target - Vec2(-share.x * s.width * ghost->getScaleX(), share.y * s.height * ghost->getScaleY());
    }
    // Picks a tool up, lets its picture grow, then moves the finger so that
    // the working point lands on each target in turn; lets go unless asked.
    Vec2 lastFinger;
    void drag(DropView* view, Node* tool, const std::vector<Vec2>& targets, const Vec2& share, bool release = true) {
        // Kept for letGo(), which has to end the touch where the finger last was; with no targets
        // that is the tool's own centre.
        lastFinger = centreOf(tool);
        touches()->touchBegan(0, lastFinger);
        seconds(0.5);
        Sprite* ghost = view->getDropingView();
        ASSERT_NE(ghost, nullptr) << tool->getName() << " was not picked up";
        for (const Vec2& t : targets) {
            lastFinger = fingerFor(ghost, t, share);
            touches()->touchMoved(0, lastFinger);
            // One frame per target lets the view react to this point before the finger moves on.
            frames(1);
        }
        // With `release` false the touch stays down for a wait or a screenshot, and the caller
        // must call letGo() afterwards.
        if (release) letGo();
    }
    void moveTo(const Vec2& finger) {
        lastFinger = finger;
        touches()->touchMoved(0, finger);
        frames(1);
    }
    void letGo() {
        touches()->touchEnded(0, lastFinger);
        seconds(0.4);
    }
    void lionDrag(const char* tool, const std::vector<Vec2>& targets, bool release = true) {
        // The name is looked up twice, in the tray for the node and in the tool table for the
        // working point, and must exist in both.
        drag(hall->getShiZiTool(), lionTool(tool), targets, MengShouShiZiToolView::tool(tool)->head, release);
    }
    void tigerDrag(const char* tool, const std::vector<Vec2>& targets, bool release = true) {
        drag(hall->getLaoHuTool(), tigerTool(tool), targets, MengShouLaoHuToolView::tool(tool)->tip, release);
    }
    // One stain: the drill is turned up first for a stain in the upper half.
    void drillStain(Node* stain) {
        const Vec2 at = centreOf(stain);
        const float h = Director::getInstance()->getWinSize().height;
        auto* tray = hall->getLaoHuTool();
        const auto* t = MengShouLaoHuToolView::tool("dianzuan");
        lastFinger = centreOf(tigerTool("dianzuan"));
        touches()->touchBegan(0, lastFinger);
        seconds(0.5);
        Sprite* ghost = tray->getDropingView();
        ASSERT_NE(ghost, nullptr);
        // Turning the drill moves its tip, so each half has its own share. On a screen 768 high a
        // stain at y 500 is above 384: the finger first goes to about 614 and waits, then aims
        // with the turned tip.
        const bool up = at.y > h / 2;
        if (up) {
            moveTo({lastFinger.x, h * 0.8f});
            seconds(0.3);
        }
        moveTo(fingerFor(ghost, at, up ? MengShouLaoHuToolView::kDrillTipUp : t->tip));
        letGo();
    }

    // The magnifier's close-up, open and grown.
    MengShouShiZiChongZiView* openBugs() {
        tap(centreOf(lionTool("fangdajing")));
        seconds(0.6);
        return child<MengShouShiZiChongZiView>();
    }
    Node* bugsOf(MengShouShiZiChongZiView* v) { return v->getUINode()->getChildByName("chongzi"); }

    // Lets the next tool fly in; true when the care has reached `until`.
    bool reached(int until) {
        // The wait comes before the comparison, so a caller that stops here still finds the new
        // tool in the tray. The comparison relies on the step constants rising in the order of
        // treatment.
        seconds(1.1);
        return hall->getStep() >= until;
    }
    // The lion from its scissors to its well-done panel, or to step `until`
    // with that step's tool in the tray.
    void groomLion(bool withShots = false, int until = MENGSHOU_STEP_SHIZI_DONE) {
        auto snap = [&](const char* n) {
            if (withShots) shot(n);
        };
        // Does nothing when the hall is already at or past `until`; otherwise it must stand at the
        // scissors step.
        if (hall->getStep() >= until) return;
        snap("beast-06-scissors");
        lionDrag("jiandao", centres(members(ui("shizi/toufa"), 255)));
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_MUYULU);
        if (reached(until)) return;
        lionDrag("muyulu", centres(members(ui("shizi/paopao"))), false);
        seconds(0.4);
        snap("beast-07-shampoo");
        letGo();
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_PENTOU);
        if (reached(until)) return;
        // Targets are collected before the touch begins, then foam, water and leaves are all
        // passed in a single drag.
        std::vector<Vec2> shower = centres(members(ui("shizi/paopao")));
        for (const Vec2& p : centres(members(ui("shizi/shui")))) shower.push_back(p);
        for (const Vec2& p : centres(members(ui("shizi/yezi")))) shower.push_back(p);
        lionDrag("pentou", shower, false);
        snap("beast-08-shower");
        letGo();
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_FANGDAJING);
        if (reached(until)) return;
        MengShouShiZiChongZiView* bugs = openBugs();
        ASSERT_NE(bugs, nullptr);
        snap("beast-09-bugs");
        // The list was made before the first tap, so each bug is checked again in case an earlier
        // tap has hidden it.
        for (Node* bug : members(bugsOf(bugs)))
            if (bug->isVisible()) tap(centreOf(bug));
        seconds(1.1);
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHUIFENGJI);
        if (reached(until)) return;
        // The dryer goes over `luanfa` at any opacity, while the comb afterwards takes just those
        // that are at 255 by then.
        std::vector<Vec2> dryer = centres(members(ui("shizi/shui"), 255));
        for (const Vec2& p : centres(members(ui("shizi/luanfa")))) dryer.push_back(p);
        lionDrag("chuifengji", dryer, false);
        snap("beast-10-dryer");
        letGo();
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHUZI);
        if (reached(until)) return;
        lionDrag("shuzi", centres(members(ui("shizi/luanfa"), 255)), false);
        snap("beast-11-comb");
        letGo();
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHIZI_DONE);
    }

    // The tiger from its breath spray to its well-done panel, or to `until`.
    void treatTiger(bool withShots = false, int until = MENGSHOU_STEP_LAOHU_DONE) {
        auto snap = [&](const char* n) {
            if (withShots) shot(n);
        };
        if (hall->getStep() >= until) return;
        snap("beast-15-mouth");
        tigerDrag("kouqiqingxinji", centres(members(mouth("kouqi"))));
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_DIANZUAN);
        if (reached(until)) return;
        // The stains are listed once, before drilling starts, and each is given 2.2 seconds before
        // the drill is picked up again.
        for (Node* stain : members(mouth("junban"), 255)) {
            drillStain(stain);
            if (withShots && stain == mouth("junban")->getChildren().front()) snap("beast-16-drill");
            seconds(2.2);
        }
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_GOUZI);
        if (reached(until)) return;
        tigerDrag("gouzi", centres(members(mouth("canzha"), 255)));
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHIGAO);
        if (reached(until)) return;
        tigerDrag("shigao", centres(members(mouth("dong"))));
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_YAXIAN);
        if (reached(until)) return;
        tigerDrag("yaxian", centres(members(mouth("jieshi"), 255)));
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_QIANZI_1);
        for (const char* tooth : {"huaiya/huaiya1", "huaiya/huaiya2"}) {
            // Index 13 is the last character of the path, the tooth's number; a path of another
            // length would need another index.
            const bool first = tooth[13] == '1';
            // Waiting inside the loop also gives the pliers time to return for the second tooth,
            // after the first chooser has been confirmed.
            if (reached(until)) return;
            tigerDrag("qianzi", {centreOf(mouth(tooth))});
            seconds(0.6);
            snap(first ? "beast-20-pliers" : "beast-22-pliers");
            seconds(1.0);
            auto* chooser = child<MengShouLaoHuYaView>();
            ASSERT_NE(chooser, nullptr);
            seconds(0.6);
            // Compared directly, as no tool is due: a caller that stops at a chooser step finds
            // the panel open with nothing picked.
            if (hall->getStep() >= until) return;
            Node* row = childAt(chooser->getUINode(), first ? "tool/tool1" : "tool/tool2");
            tap(centreOf(row->getChildren()[first ? 1 : 2]));
            snap(first ? "beast-21-choose" : "beast-23-choose");
            tap(centreOf(childAt(chooser->getUINode(), "tool/tool3/next")));
        }
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_XISHUI);
        if (reached(until)) return;
        tigerDrag("xishuiqiang", {centreOf(mouth("shui"))});
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_YASHUA);
        if (reached(until)) return;
        // The brush is dropped on its place in the mouth. From here on it is handled as a node of
        // the close-up: paste goes on it, then it is dragged itself.
        tigerDrag("yashua", {centreOf(mouth("yashua"))});
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_YAGAO);
        if (reached(until)) return;
        tigerDrag("yagao", {centreOf(mouth("yashua/yagao"))});
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHUAYA);
        // There is no wait here because the brush already lies in the mouth. For the same reason
        // the drag below goes through the close-up, not the tray, with the brush head's own share.
        if (until <= MENGSHOU_STEP_SHUAYA) return;
        drag(hall->getZuiView(), mouth("yashua"), centres(members(mouth("paopao"))), MengShouLaoHuZuiView::kBrushHead,
             false);
        seconds(0.35);
        snap("beast-27-brush");
        letGo();
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_PENSHUI);
        if (reached(until)) return;
        // The foam is filtered at 255, so this list has to be made after the brushing, not before
        // it.
        std::vector<Vec2> rinse = centres(members(mouth("huangya")));
        for (const Vec2& p : centres(members(mouth("paopao"), 255))) rinse.push_back(p);
        tigerDrag("penshuiqi", rinse, false);
        seconds(0.6);
        snap("beast-28-rinse");
        letGo();
        ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_LAOHU_DONE);
    }
    bool successShown() {
        // Both panels must be visible children of the hall; one without the other does not count.
        return child<SuccessDuiHuaView>() != nullptr && child<StepEndView>() != nullptr;
    }

    // Set in SetUp(), which stops the test when the hall is missing, so the helpers use it
    // unchecked.
    MengShouGuanView* hall = nullptr;
};

}  // namespace gametest

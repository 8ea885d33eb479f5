#pragma once
// The bird hall and the ways a player works it: tapping a bird, the
// keeper's bubble, the list's icons (scrolled to when they are out of
// sight) and its tick.
#include <algorithm>
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "halls/feiqin/FeiQinGuanView.h"
#include "halls/feiqin/FeiQinListIconView.h"
#include "halls/feiqin/FeiQinListView.h"
#include "halls/feiqin/FeiQinYingView.h"
#include "views/DuiHuaView.h"
#include "views/HallLayout.h"
#include "views/ScreenScale.h"
#include "views/StepEndView.h"

namespace gametest {

// What a player does with the bird hall, once `hall` is the hall on screen.
class BirdPlayer : public GameFixture {
protected:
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
    Node* ui(const std::string& path) { return hall->node(path); }
    Sprite* sprite(const std::string& path) { return dynamic_cast<Sprite*>(ui(path)); }
    FeiQinListView* list() { return hall->getList(); }
    // A tap on the bird's body, as a child taps it.
    void tapBird(const char* name) {
        Node* body = ui(std::string(name) + "/shenti");
        ASSERT_NE(body, nullptr) << name;
        tap(centreOf(body));
    }
    // Waits for the keeper, then taps the bubble away.
    bool dismissKeeper() {
        DuiHuaView* talk = waitForChild<FeiQinDuiHuaView>(hall, 3.0);
        if (!talk) return false;
        seconds(1.2);  // the keeper slides in, the bubble grows
        Node* b = talk->getUINode()->getChildByTag(talk->getCurrentBubble());
        if (!b) return false;
        shot("bird-keeper-" + std::to_string(talk->getCurrentBubble()));
        tap(centreOf(b));
        seconds(1.2);
        return true;
    }
    // The list's window on screen, where an icon can be seen and tapped.
    Rect listArea() {
        TableView* table = list()->getTableView();
        return table->getNodeToWorldTransform().apply(
            Rect(0, 0, table->getViewSize().width, table->getViewSize().height));
    }
    ListIconView* icon(int n) {
        for (ListIconView* i : list()->getIcons())
            if (i->getIconNum() == n) return i;
        return nullptr;
    }
    bool inSight(ListIconView* i) {
        if (!i || !i->getParent() || !screen::ancestorsVisible(i)) return false;
        const Rect area = listArea();
        const Vec2 c = centreOf(i);
        return c.y > area.getMinY() + 30 && c.y < area.getMaxY() - 30 && area.containsPoint(c);
    }
    // Scrolls the list the way a finger does until the icon is in sight,
    // then taps it. False when it never came into sight.
    bool tapIcon(int n) {
        for (int tries = 0; tries < 12; ++tries) {
            ListIconView* i = icon(n);
            if (!i) return false;
            if (inSight(i)) {
                tap(centreOf(i));
                frames(2);
                return true;
            }
            // Icons further down the list: push it up; further up: pull
            // down. Slowly, and held still before letting go, so the list
            // does not glide past.
            const Rect area = listArea();
            const Vec2 mid(area.getMidX(), area.getMidY());
            // Which way: icons come in list order, so compare with one in sight.
            int firstInSight = -1;
            for (ListIconView* k : list()->getIcons())
                if (inSight(k)) {
                    firstInSight = k->getIconNum();
                    break;
                }
            const float way = (firstInSight >= 0 && n < firstInSight ? -150.0f : 150.0f) * list()->getUINode()->getScale();
            EventDispatcher* e = Director::getInstance()->getEventDispatcher();
            const Vec2 from = mid - Vec2(0, way / 2), to = mid + Vec2(0, way / 2);
            e->touchBegan(0, from);
            frames(1);
            for (int k = 1; k <= 20; ++k) {
                e->touchMoved(0, from + (to - from) * (k / 20.0f));
                frames(1);
            }
            for (int k = 0; k < 8; ++k) {
                e->touchMoved(0, to);
                frames(1);
            }
            e->touchEnded(0, to);
            seconds(1.0);  // the list glides to a stop
        }
        return false;
    }
    void tapTick() { tap(centreOf(list()->getUINode()->getChildByName("next"))); }
    bool closePanel() {
        if (!childView<SuccessDuiHuaView>(hall)) return false;
        seconds(0.8);
        tap({512, 384});
        seconds(0.8);
        return true;
    }

    FeiQinGuanView* hall = nullptr;
};

// The bird hall, entered fresh for every test.
class BirdHall : public BirdPlayer {
protected:
    void SetUp() override {
        BirdPlayer::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_FEIQIN, false);
        hall = dynamic_cast<FeiQinGuanView*>(mainView());
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getUINode(), nullptr);
        ASSERT_NE(hall->getList(), nullptr);
        seconds(0.5);
    }
    // Chooses the owl and listens to the keeper: the foundation list is up.
    void toFoundation() {
        tapBird("maotouying");
        ASSERT_EQ(hall->getStep(), FEIQIN_STEP_OWL);
        seconds(2.1);
        ASSERT_EQ(hall->getStep(), FEIQIN_STEP_OWL_HELLO);
        ASSERT_TRUE(dismissKeeper());
        ASSERT_EQ(hall->getStep(), FEIQIN_STEP_DIJI);
        seconds(1.0);  // the list slides in
    }
};

}  // namespace gametest

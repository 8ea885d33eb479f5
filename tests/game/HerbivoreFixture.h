#pragma once
// The herbivore hall, entered fresh for every test, and the ways a player
// reads and plays it: the animals, the alpaca's tray and its tools.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiHouZiView.h"
#include "halls/caoshi/CaoShiListView.h"
#include "halls/caoshi/CaoShiLuToolView.h"
#include "halls/caoshi/CaoShiYangToolView.h"
#include "views/DuiHuaView.h"

namespace gametest {

class HerbivoreHall : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_CAOSHI, false);
        hall = dynamic_cast<CaoShiGuanView*>(mainView());
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getUINode(), nullptr);
        tray = hall->getYangTool();
        ASSERT_NE(tray, nullptr);
        seconds(0.5);
    }
    Node* ui(const std::string& path) { return hall->node(path); }
    std::vector<Node*> group(const std::string& path) {
        Node* g = ui(path);
        return g ? g->getChildren() : std::vector<Node*>{};
    }
    template <class V>
    V* childOf(Node* parent) {
        return childView<V>(parent);
    }
    // A tap on the animal's body, as a child taps it.
    void tapAnimal(const char* name) {
        Node* a = ui(name);
        ASSERT_NE(a, nullptr);
        tap(centreOf(a->getChildByName("shenti")));
    }
    // Taps the keeper's bubble away once it is up.
    void dismissKeeper() {
        DuiHuaView* talk = childOf<CaoShiDuiHuaView>(hall);
        ASSERT_NE(talk, nullptr);
        seconds(1.2);
        tap({512, 384});
        Node* b = talk->getUINode()->getChildByTag(talk->getCurrentBubble());
        ASSERT_NE(b, nullptr);
        tap(centreOf(b));
        seconds(1.2);
    }
    // Chooses the alpaca and listens to the keeper: the body wash comes.
    void toLather() {
        tapAnimal("yang");
        seconds(0.6);
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_HELLO);
        dismissKeeper();
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_LATHER);
        seconds(1.5);  // the tool has flown in
    }
    // Picks a tool up and moves it so that its working point, not the
    // finger, passes over each target in turn, wiggling there `rubs` times;
    // then lets go. False when the tool would not lift.
    bool drag(const char* name, const std::vector<Vec2>& targets, int rubs = 1, bool release = true) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        Node* t = tray->tool(name);
        if (!t) return false;
        Vec2 finger = centreOf(t);
        e->touchBegan(0, finger);
        frames(2);
        Sprite* ghost = tray->getDropingView();
        if (!ghost || tray->getDropNode() != t) {
            e->touchEnded(0, finger);
            frames(1);
            return false;
        }
        const Vec2 share = CaoShiYangToolView::toolNamed(name)->tip;
        const Vec2 offset(-share.x * ghost->getContentSize().width * ghost->getScaleX(),
                          share.y * ghost->getContentSize().height * ghost->getScaleY());
        for (const Vec2& target : targets) {
            const Vec2 to = target - offset;
            for (int i = 1; i <= 6; ++i) {
                e->touchMoved(0, finger + (to - finger) * (i / 6.0f));
                frames(1);
            }
            finger = to;
            for (int r = 1; r < rubs; ++r) {
                e->touchMoved(0, finger + Vec2(r % 2 ? 3.0f : -3.0f, 0));
                frames(1);
            }
        }
        if (release) {
            e->touchEnded(0, finger);
            seconds(0.5);
        }
        return true;
    }
    std::vector<Vec2> centres(const std::string& path, int minOpacity = 0, int maxOpacity = 255) {
        std::vector<Vec2> out;
        for (Node* n : group(path))
            if (n->getOpacity() >= minOpacity && n->getOpacity() <= maxOpacity) out.push_back(centreOf(n));
        return out;
    }
    // Lather every spot, then shower lather, dirt and drops away.
    void latherAndShower() {
        ASSERT_TRUE(drag("muyulu", centres("yang/paopao")));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SHOWER);
        seconds(1.5);
        std::vector<Vec2> all = centres("yang/paopao");
        for (const Vec2& p : centres("yang/zang")) all.push_back(p);
        for (const Vec2& p : centres("yang/shui")) all.push_back(p);
        ASSERT_TRUE(drag("pentou", all, 30));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DRY);
        seconds(1.5);
    }
    CaoShiGuanView* hall = nullptr;
    CaoShiYangToolView* tray = nullptr;
};

}  // namespace gametest

#pragma once
// The exhibition hall, entered fresh for every test with its greeting
// tapped away, and the ways a player handles it: the sticker list, the
// stickers on the stage, the editing frame, the tray and the camera.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/NodePath.h"
#include "halls/zhanshi/ZhanShiListIconView.h"
#include "halls/zhanshi/ZhanShiListView.h"
#include "halls/zhanshi/ZhanShiToolView.h"
#include "halls/zhanshi/ZhanShiView.h"
#include "halls/zhanshi/ZhanShiZhaoXiangView.h"
#include "tools/OperateView.h"
#include "tools/SelectOperateManager.h"
#include "views/DuiHuaView.h"
#include "views/ScreenScale.h"

namespace gametest {

class Exhibition : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(enterHall());
        ASSERT_NE(hall, nullptr);
        ASSERT_NO_FATAL_FAILURE(greet(hall));
    }
    // Straight in; the play from launch walks there instead.
    virtual void enterHall() {
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHANSHI, false);
        hall = dynamic_cast<ZhanShiView*>(mainView());
    }

    // The greeting's bubble grows 1.5 s in; a tap on it opens the stage.
    void greet(ZhanShiView* on) {
        seconds(2.2);
        ZhanShiDuiHuaView* hello = childOf<ZhanShiDuiHuaView>(on);
        ASSERT_NE(hello, nullptr) << "the greeting came";
        Node* bubble = hello->getUINode()->getChildByTag(1);
        ASSERT_NE(bubble, nullptr);
        tap(centreOf(bubble));
        seconds(1.5);  // the bubble has gone, the tray and the list are in
        ASSERT_EQ(childOf<ZhanShiDuiHuaView>(on), nullptr);
    }
    template <class V>
    static V* childOf(Node* parent) {
        for (Node* c : parent->getChildren())
            if (auto* v = dynamic_cast<V*>(c)) return v;
        return nullptr;
    }
    EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    // A finger down, in even steps to `to`, and up there.
    void drag(Vec2 from, Vec2 to, int steps = 6) {
        input()->touchBegan(0, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            input()->touchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        input()->touchEnded(0, to);
        frames(1);
    }

    Node* stage() { return hall->getUINode()->getChildByName("dongwu"); }
    std::vector<Node*> stickers() { return stage()->getChildren(); }
    ZhanShiListView* list() { return hall->getListView(); }
    ListIconView* icon(int n) { return list()->getIcons().at(static_cast<std::size_t>(n - 1)); }
    Rect listArea() {
        Node* quyu = list()->getUINode()->getChildByName("quyu");
        return NodePath::worldBoundingBox(quyu);
    }
    // Scrolls the list, as a finger would, until icon n shows whole.
    bool showIcon(int n) {
        TableView* table = list()->getTableView();
        for (int tries = 0; tries < 12; ++tries) {
            int first = -1;
            for (int i = 0; i < static_cast<int>(list()->getIcons().size()) && first < 0; ++i)
                if (table->cellAtIndex(i)) first = i;
            if (table->cellAtIndex(n - 1)) {
                const Rect box = NodePath::worldBoundingBox(icon(n));
                const Rect area = listArea();
                if (box.getMinY() >= area.getMinY() && box.getMaxY() <= area.getMaxY()) return true;
            }
            // Up brings the later icons in, down the earlier ones.
            const bool later = n - 1 > first;
            const Vec2 mid(listArea().getMidX(), listArea().getMidY());
            drag(mid, mid + Vec2(0, later ? 120.0f : -120.0f), 8);
            seconds(1.0);
        }
        return false;
    }
    // Lifts icon n out sideways and lets it go at `to`.
    void dragOut(int n, Vec2 to) {
        ASSERT_TRUE(showIcon(n)) << "icon " << n;
        const Vec2 from = centreOf(icon(n));
        input()->touchBegan(0, from);
        frames(1);
        const Vec2 out = from + Vec2(-90, 0);
        input()->touchMoved(0, out);
        frames(1);
        for (int i = 1; i <= 8; ++i) {
            input()->touchMoved(0, out + (to - out) * (i / 8.0f));
            frames(1);
        }
        input()->touchEnded(0, to);
        frames(1);
        seconds(0.4);  // the picture is back in its cell
    }

    OperateView* frame() { return SelectOperateManager::getInstance()->getOperate(); }
    std::vector<OperateView*> framesOnScreen() {
        std::vector<OperateView*> out;
        for (Node* c : EffectLayer::getInstance()->getChildren())
            if (auto* f = dynamic_cast<OperateView*>(c)) out.push_back(f);
        return out;
    }
    // A touch on a placed sticker opens the frame on it.
    void touchSticker(Node* s) { tap(centreOf(s)); }
    void pressButton(const char* button) {
        ASSERT_NE(frame(), nullptr) << "no frame for " << button;
        Node* b = frame()->getUINode()->getChildByName(button);
        ASSERT_NE(b, nullptr) << button;
        tap(centreOf(b));
        seconds(0.3);
    }
    // The stickers by tag, bottom of the stack first.
    std::vector<int> drawOrder() {
        std::vector<int> tags;
        for (Node* s : stickers()) tags.push_back(s->getTag());
        return tags;
    }

    Node* trayTool(const char* group, int tag = -1) {
        Node* g = hall->getToolView()->getUINode()->getChildByName("tool")->getChildByName(group);
        for (Node* t : g->getChildren())
            if (tag < 0 || t->getTag() == tag) return t;
        return nullptr;
    }
    std::vector<Node*> backdrops() {
        std::vector<Node*> out;
        for (Node* c : hall->getChildren())
            if (c->getName() == ZhanShiToolView::kBackdropName) out.push_back(c);
        return out;
    }
    ZhanShiZhaoXiangView* camera() { return childOf<ZhanShiZhaoXiangView>(hall); }
    Node* cameraNode(const char* name) { return camera()->getUINode()->getChildByName(name); }

    ZhanShiView* hall = nullptr;
};

}  // namespace gametest

#pragma once
// The rare-animal hall, entered fresh for every test, and the ways a player
// works it: choosing an animal, the keeper's greeting, a finger that drags a
// food or tool so that its working point lands on a target.
#include "GameFixture.h"
#include "halls/zhenxi/ZhenXiBianSeLongToolView.h"
#include "halls/zhenxi/ZhenXiBianSeLongView.h"
#include "halls/zhenxi/ZhenXiGuanView.h"
#include "halls/zhenxi/ZhenXiHuHouToolView.h"
#include "halls/zhenxi/ZhenXiHuHouView.h"
#include "halls/zhenxi/ZhenXiXiongMaoView.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"
#include "views/HallLayout.h"
#include "views/StepEndView.h"

namespace gametest {

// What a player does with the rare hall, from wherever the hall view is.
class RarePlayer : public GameFixture {
protected:
    static Node* part(Node* view, const char* path) {
        auto* b = dynamic_cast<BaseView*>(view);
        return b ? childAt(b->getUINode(), path) : nullptr;
    }
    static Node* bgPart(Node* view, const char* path) {
        auto* b = dynamic_cast<BaseView*>(view);
        return b ? childAt(b->getUIBgNode(), path) : nullptr;
    }
    // A tap on the animal's body in the hall, and its care view once it is laid over.
    template <class Care>
    Care* choose(ZhenXiGuanView* hall, const char* animal) {
        Node* group = part(hall, animal);
        if (!group || group->getChildren().empty()) return nullptr;
        tap(centreOf(group->getChildren().front()));
        return waitForChild<Care>(hall, 2.0);
    }
    // The keeper's greeting over a care view: wait for the bubble, tap it.
    bool closeKeeper(Node* care) {
        DuiHuaView* hello = waitForChild<ZhenXiDuiHuaView>(care, 3.0);
        if (!hello) return false;
        seconds(1.0);  // the keeper slides in, the bubble grows
        Node* bubble = hello->getUINode()->getChildByTag(hello->getCurrentBubble());
        if (!bubble) return false;
        tap(centreOf(bubble));
        seconds(1.2);
        return true;
    }
    bool closePanel(Node* care) {
        if (!childView<SuccessDuiHuaView>(care)) return false;
        seconds(0.6);
        tap({512, 384});
        seconds(0.8);
        return true;
    }

    // A finger that lifts something and steers its working point.
    struct Finger {
        RarePlayer* t;
        DropView* view;
        Vec2 share;
        Vec2 at;
        void down(const Vec2& p) {
            at = p;
            Director::getInstance()->getEventDispatcher()->touchBegan(0, p);
            t->seconds(0.5);  // the picture grows to its size
        }
        // Where the finger goes so that the working point is on target.
        Vec2 fingerFor(const Vec2& target) const {
            Sprite* ghost = view->getDropingView();
            if (!ghost) return target;
            const Size s = ghost->getContentSize();
            return target - Vec2(-share.x * s.width * ghost->getScaleX(), share.y * s.height * ghost->getScaleY());
        }
        void work(const Vec2& target, int steps = 1) {
            const Vec2 to = fingerFor(target), from = at;
            for (int i = 1; i <= steps; ++i) {
                at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
                Director::getInstance()->getEventDispatcher()->touchMoved(0, at);
                t->frames(1);
            }
        }
        void moveFinger(const Vec2& p) {
            at = p;
            Director::getInstance()->getEventDispatcher()->touchMoved(0, p);
            t->frames(1);
        }
        void up() {
            Director::getInstance()->getEventDispatcher()->touchEnded(0, at);
            t->seconds(0.4);
        }
    };
    Finger finger(DropView* view, const Vec2& share) { return Finger{this, view, share, {}}; }
    // Lift from one node and bring its working point onto another's centre.
    void drag(DropView* view, const Vec2& share, Node* from, Node* to) {
        Finger f = finger(view, share);
        f.down(centreOf(from));
        f.work(centreOf(to));
        f.up();
    }
    static int countOf(const std::vector<std::string>& sounds, const std::string& name) {
        int n = 0;
        for (const std::string& s : sounds) n += s == name;
        return n;
    }
};

// Entered straight from launch through the scene switch.
class RareHall : public RarePlayer {
protected:
    void SetUp() override {
        RarePlayer::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHENXI, false);
        hall = dynamic_cast<ZhenXiGuanView*>(mainView());
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getUINode(), nullptr);
    }
    Node* hallPart(const char* path) { return part(hall, path); }
    ZhenXiGuanView* hall = nullptr;
};

}  // namespace gametest

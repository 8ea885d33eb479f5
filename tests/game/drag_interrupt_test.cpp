#include "ArcticFixture.h"

using namespace gametest;

// A child's second finger (or the back key) leaves the hall while the first
// finger is still dragging a food: the drag must end cleanly, nothing may
// read a picture that the switch has freed, and the HUD must come back.
namespace {

class DragInterrupted : public Arctic {
protected:
    void SetUp() override {
        Arctic::SetUp();
        toFirstWish();
    }
    EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    Node* anyFood() {
        for (Node* g : hall->getUINode()->getChildByName("shiwu")->getChildren())
            for (Node* p : g->getChildren())
                if (p->getOpacity() == 255) return p;
        return nullptr;
    }
    Vec2 onScreen(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // Finger 0 lifts a food and moves it; returns where it is.
    Vec2 startDragging() {
        Node* food = anyFood();
        EXPECT_NE(food, nullptr);
        const Vec2 at = centreOf(food);
        events()->touchBegan(0, at);
        frames(1);
        events()->touchMoved(0, at + Vec2(10, 20));
        frames(1);
        EXPECT_NE(EffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
        return at + Vec2(10, 20);
    }
    // Finger 0 goes on dragging while the old hall lives on behind the cover.
    void keepDragging(Vec2 at) {
        for (int i = 0; i < 40; ++i) {
            at += Vec2(-6, 4);
            events()->touchMoved(0, at);
            frames(1);
        }
        events()->touchEnded(0, at);
        frames(1);
    }
    void expectHudHome() {
        ButtonLayer* hud = ButtonLayer::getInstance();
        EXPECT_EQ(hud->getMainMenu()->getPosition(), hud->getHomePosition());
        EXPECT_EQ(hud->getNextMenu()->getPosition(), Vec2(0, 0));
    }
};

TEST_F(DragInterrupted, HudButtonsOfASecondFingerLeaveTheHallCleanly) {
    for (const char* button : {"next", "map"}) {
        SCOPED_TRACE(button);
        MenuItemImage* item = ButtonLayer::getInstance()->getItem(button);
        ASSERT_TRUE(item && item->isVisible());
        const Vec2 press = centreOf(item);
        events()->touchBegan(1, press);
        frames(1);
        const Vec2 at = startDragging();
        events()->touchEnded(1, press);  // the HUD has hardly begun to slide
        frames(1);
        EXPECT_EQ(EffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
        keepDragging(at);
        seconds(3.5);
        EXPECT_EQ(mainViewClass(), "MapView");
        expectHudHome();
        EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
        // Back into the hall for the other button.
        enterHall();
        toFirstWish();
    }
}

TEST_F(DragInterrupted, TheBackKeyEndsTheDragAndTheHallPlaysOn) {
    startDragging();
    Node* food = hall->getDropNode();
    ASSERT_NE(food, nullptr);
    // The host's page or question comes up over the game and the finger's
    // release is lost behind it.
    events()->keyReleased(KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(hostCalls().back(), "showCommon ()V");
    seconds(0.5);
    EXPECT_EQ(EffectLayer::getInstance()->getChildByName("drop_view"), nullptr) << "flown back and gone";
    EXPECT_TRUE(food->isVisible()) << "back in the tray";
    EXPECT_EQ(hall->getDropNode(), nullptr);
    expectHudHome();
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_WISH);
    // The game still hears touches: a new drag lifts a food again.
    events()->touchEnded(0, {5, 5});
    startDragging();
    EXPECT_NE(hall->getDropNode(), nullptr);
    events()->touchEnded(0, {5, 5});
    seconds(0.5);
    EXPECT_EQ(EffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
}

}  // namespace

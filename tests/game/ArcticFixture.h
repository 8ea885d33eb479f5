#pragma once
// The arctic hall, entered fresh for every test, and the ways a player
// reads it: the wish bubble, the foods, the bars, the animals.
#include "GameFixture.h"
#include "halls/beiji/BeiJiGuanView.h"
#include "views/DuiHuaView.h"

namespace gametest {

class Arctic : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        enterHall();
    }
    void enterHall() {
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_BEIJI, false);
        hall = dynamic_cast<BeiJiGuanView*>(mainView());
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getUINode(), nullptr);
    }
    Node* ui(const char* name) { return hall->getUINode()->getChildByName(name); }
    // Past the keeper's greeting to the first wish.
    void toFirstWish() {
        seconds(1.5);
        ASSERT_EQ(hall->getStep(), BEIJI_STEP_INTRO);
        DuiHuaView* hello = childView<BeiJiDuiHuaView>(hall);
        ASSERT_NE(hello, nullptr);
        seconds(1.0);
        Node* bubble = hello->getUINode()->getChildByTag(1);
        ASSERT_NE(bubble, nullptr);
        tap(centreOf(bubble));
        seconds(1.0);
        ASSERT_EQ(hall->getStep(), BEIJI_STEP_WAIT);
        seconds(4.5);
        ASSERT_EQ(hall->getStep(), BEIJI_STEP_WISH);
    }
    // The bubble that shows, as a player reads it: which animal, which food.
    Node* wishBubble() {
        for (Node* b : ui("xiangfa")->getChildren())
            if (b->isVisible()) return b;
        return nullptr;
    }
    int wishedFood() { return wishBubble()->getChildren().front()->getTag(); }
    Node* animalNode(int tag) { return ui(BeiJiGuanView::animal(tag)->node); }
    float bar(int tag) {
        return dynamic_cast<ProgressBar*>(ui(BeiJiGuanView::animal(tag)->bar)->getChildByName("bar"))->getPercentage();
    }
    Node* pieceOf(int food) {
        for (Node* group : ui("shiwu")->getChildren())
            if (group->getTag() == food)
                for (Node* p : group->getChildren())
                    if (p->getOpacity() == 255) return p;
        return nullptr;
    }
    // Drags a piece so that its feeding point, not the finger, lands on target.
    void feed(Node* piece, const Vec2& target, bool byFinger = false) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        const Vec2 from = centreOf(piece);
        e->touchBegan(0, from);
        seconds(0.5);
        Sprite* ghost = hall->getDropingView();
        ASSERT_NE(ghost, nullptr);
        const Vec2 offset(-0.3f * ghost->getContentSize().width * ghost->getScaleX(),
                          0.3f * ghost->getContentSize().height * ghost->getScaleY());
        const Vec2 to = byFinger ? target : target - offset;
        // Straight there: the way there must not brush past another animal.
        e->touchMoved(0, to);
        frames(1);
        e->touchEnded(0, to);
        seconds(0.4);
    }
    // The middle of the animal's largest hit area, as a child aims at the body.
    Vec2 mouthOf(int tag) {
        Node* best = nullptr;
        for (Node* part : animalNode(tag)->getChildren()) {
            if (!part->isVisible() || part->getOpacity() == 0) continue;
            const Size s = part->getContentSize();
            if (!best || s.width * s.height > best->getContentSize().width * best->getContentSize().height) best = part;
        }
        return centreOf(best);
    }
    BeiJiGuanView* hall = nullptr;
};

}  // namespace gametest

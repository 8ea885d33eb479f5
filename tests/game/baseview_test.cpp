/*
 * Exercises BaseView on an otherwise empty scene: hit tests, touch claiming, shadow lookup, panels
 * popping in and out, and the gray layer. The fixture starts the scene and the cases add views to
 * it. Touches go through the Director's event dispatcher, so the order in which views are offered
 * a touch is tested along with their handlers. Animations advance only when a case calls frames(),
 * with 30 frames standing for half a second.
 */
#include "GameFixture.h"
#include "engine/render/Sprite.h"
#include "views/BaseView.h"

using namespace gametest;

namespace {

// A view with one button that follows the click-node convention.
class ButtonView : public BaseView {
public:
    static ButtonView* create() { return createAutoreleased<ButtonView>(); }
    int pressed = 0;
    // Borrowed: the node belongs to the view's tree once onRun has added it.
    Node* button = nullptr;
    void onRun() override {
        button = Node::create();
        button->setContentSize({100, 50});
        // The touch points below rely on this box: it spans x 200 to 300 and y 200 to 250, so
        // (250, 225) is its middle.
        button->setPosition(200, 200);
        button->setName("btn");
        addChild(button);
    }
    bool onTouchBegan(Touch* t, Event*) override {
        // Cleared first, so that a press that misses leaves no button behind from an earlier press
        // for onTouchEnded to count.
        setClickNode(nullptr);
        if (!getIsClickNode(button, t->getLocation())) return false;
        setClickNode(button);
        return true;
    }
    void onTouchEnded(Touch* t, Event*) override {
        // The end point is tested again against the remembered node, so sliding off the button
        // before lifting cancels the press.
        if (getClickNode() && getIsClickNode(getClickNode(), t->getLocation()) && getClickNode()->getName() == "btn")
            ++pressed;
    }
};

class Panel : public BaseView {
public:
    static Panel* create() { return createAutoreleased<Panel>(); }
    void onRun() override {
        Node* ui = Node::create();
        // The two scales differ from each other and from 1, so a pop-in that ended at full size,
        // or used one scale for both axes, would be caught.
        ui->setScale(0.75f, 0.5f);
        setUINode(ui);
        addChild(ui);
    }
};

class Views : public GameFixture {
protected:
    // Keeps the game itself from starting, so the running scene is the empty one made in SetUp.
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        root = Director::getInstance()->getRunningScene();
    }
    // One finger, id 0, goes down, moves and lifts with no frame in between; equal points make a
    // plain tap.
    void press(const Vec2& from, const Vec2& to) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        e->touchBegan(0, from);
        e->touchMoved(0, to);
        e->touchEnded(0, to);
    }
    Scene* root = nullptr;
};

TEST_F(Views, OnRunRunsOnceAtCreationBeforeTheViewIsAdded) {
    ButtonView* v = ButtonView::create();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->button, nullptr);
    EXPECT_FALSE(v->isRunning());
    EXPECT_EQ(v->getClickNode(), nullptr);
    EXPECT_EQ(v->getUINode(), nullptr);
    EXPECT_FALSE(v->getIsClose());
}

TEST_F(Views, TapCountsOnlyWhenItStartsAndEndsOnTheButton) {
    ButtonView* v = ButtonView::create();
    root->addChild(v);
    // Three presses: in then out counts nothing, in then in counts one, and out then in is refused
    // at onTouchBegan, so the total stays 1.
    press({250, 225}, {400, 400});
    EXPECT_EQ(v->pressed, 0);
    press({250, 225}, {260, 230});
    EXPECT_EQ(v->pressed, 1);
    press({10, 10}, {250, 225});
    EXPECT_EQ(v->pressed, 1);
}

TEST_F(Views, TopMostViewClaimsAndHidesTheTouchFromViewsBelow) {
    ButtonView* below = ButtonView::create();
    // Both buttons cover the same box and the views share a z order, so being added later is what
    // puts this one first.
    ButtonView* above = ButtonView::create();
    root->addChild(below);
    root->addChild(above);
    press({250, 225}, {250, 225});
    EXPECT_EQ(above->pressed, 1);
    EXPECT_EQ(below->pressed, 0);
}

TEST_F(Views, TransparentOrUnderAHiddenParentIsNeverHit) {
    ButtonView* v = ButtonView::create();
    root->addChild(v);
    Vec2 inside{250, 225};
    EXPECT_TRUE(v->getIsClickNode(v->button, inside));
    EXPECT_FALSE(v->getIsClickNode(v->button, {99, 99}));
    v->button->setOpacity(0);
    EXPECT_FALSE(v->getIsClickNode(v->button, inside));
    // Back to a hittable state, so that the misses after the view is hidden can be blamed on the
    // parent alone.
    v->button->setOpacity(1);
    EXPECT_TRUE(v->getIsClickNode(v->button, inside)) << "opacity 1 is present but not yet shown: still hit";
    v->setVisible(false);
    EXPECT_FALSE(v->getIsClickNode(v->button, inside));
    EXPECT_FALSE(v->getIsClickNodeRect(v->button, inside, 40));
    EXPECT_FALSE(v->getIsClickNode(nullptr, inside));
}

TEST_F(Views, RectHitTestReachesAroundTheFingerScaledToTheScreen) {
    ButtonView* v = ButtonView::create();
    root->addChild(v);
    Vec2 near{190, 225};  // 10 points left of the button
    EXPECT_FALSE(v->getIsClickNode(v->button, near));
    EXPECT_TRUE(v->getIsClickNodeRect(v->button, near, 30));
    // The sizes fit a square centred on the finger: side 30 reaches 15 and hits, side 10 reaches 5
    // and misses. On the doubled window 12 becomes 24, which reaches 12 and hits; undoubled it
    // would reach only 6.
    EXPECT_FALSE(v->getIsClickNodeRect(v->button, near, 10));
    Director::getInstance()->setWinSize({2048, 1536});  // the square doubles
    EXPECT_TRUE(v->getIsClickNodeRect(v->button, near, 12));
}

TEST_F(Views, ShadowIsTheSiblingNamedYingziWithTheSameTag) {
    ButtonView* v = ButtonView::create();
    Node* other = Node::create();
    other->setTag(4);
    other->setName("yingzi");
    Node* shadow = Node::create();
    shadow->setTag(3);
    shadow->setName("yingzi");
    // Added first with the right name but tag 4, so a lookup by name alone would return the wrong
    // node.
    v->addChild(other);
    v->addChild(shadow);
    v->button->setTag(3);
    EXPECT_EQ(v->getYingZi(v->button), shadow);
    v->button->setTag(9);
    EXPECT_EQ(v->getYingZi(v->button), nullptr);
    // A node without a parent has no siblings to search.
    EXPECT_EQ(v->getYingZi(Node::create()), nullptr);
}

TEST_F(Views, PanelPopsInToItsOwnScale) {
    BaseView* host = BaseView::create();
    root->addChild(host);
    Panel* p = Panel::create();
    host->addSUINode(p, ADD_UI_TYPE_SCALE);
    EXPECT_EQ(p->getParent(), host);
    EXPECT_EQ(p->getUINode()->getScaleX(), 0);
    frames(30);
    // The comparison is exact, so the animation has to land on the stored scale and not merely
    // near it.
    EXPECT_EQ(p->getUINode()->getScaleX(), 0.75f);
    EXPECT_EQ(p->getUINode()->getScaleY(), 0.5f);
}

TEST_F(Views, SecondCloseRequestRunsTheCallbackOnceAndThePanelIsGoneAfterHalfASecond) {
    BaseView* host = BaseView::create();
    root->addChild(host);
    Panel* p = Panel::create();
    host->addSUINode(p, ADD_UI_TYPE_SCALE);
    p->addGrayLayer();
    frames(30);
    Node* gray = p->getChildByName("grayLayer");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getOpacity(), 255);
    int calls = 0;
    host->removeSUINode(p, ADD_UI_TYPE_SCALE, [&] {
        ++calls;
        EXPECT_EQ(p->getParent(), host) << "the callback runs just before the panel goes";
    });
    // The panel is already closing, so this request is dropped; had its callback run, calls would
    // end 10 higher.
    host->removeSUINode(p, ADD_UI_TYPE_SCALE, [&] { calls += 10; });
    EXPECT_TRUE(p->getIsClose());
    frames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(host->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    // With no panel to close, the callback is not run either.
    host->removeSUINode(nullptr, ADD_UI_TYPE_SCALE, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(Views, GrayLayerCoversTheWindowAndFadesIn) {
    BaseView* v = BaseView::create();
    root->addChild(v);
    v->addGrayLayer();
    auto* gray = dynamic_cast<Sprite*>(v->getChildByName("grayLayer"));
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getOpacity(), 0);
    Rect box = gray->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 1024, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 768, 1e-3);
    frames(30);
    EXPECT_EQ(gray->getOpacity(), 255);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Views, ModalPanelHearsTouchesBeforeTheDragGuardAndTheViews) {
    struct Modal : UIView {
        int began = 0;
        bool onTouchBegan(Touch*, Event*) override { return ++began, true; }
    };
    ButtonView* below = ButtonView::create();
    root->addChild(below);
    auto* modal = createAutoreleased<Modal>();
    root->addChild(modal);
    // A higher z order would normally win the touch; the modal panel still hears it first.
    below->setLocalZOrder(100);  // drawn on top, still second
    press({250, 225}, {250, 225});
    EXPECT_EQ(modal->began, 1);
    EXPECT_EQ(below->pressed, 0);
    // Removing the panel lets the same tap through, which shows that the panel was what blocked
    // it.
    modal->removeFromParent();
    press({250, 225}, {250, 225});
    EXPECT_EQ(below->pressed, 1);
}

}  // namespace

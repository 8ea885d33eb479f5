/*
 * Exercises ToolView through TestTray, a small subclass with five tools whose flags decide whether
 * a press becomes a drag. Touches mostly go in through the event dispatcher: a press picks a tool,
 * a refused drag may end as a click, and an accepted one lifts a copy named "drop_view" onto the
 * effect layer, which follows the finger and flies back on release. Tests set the flags before the
 * press, then count frames to check slides, flights and the return of the tool.
 */
#include "GameFixture.h"
#include "app/ButtonLayer.h"
#include "tools/ToolView.h"

using namespace gametest;

namespace {

// A small tray of our own: "tool" > groups > tools, drawn with real pictures.
class TestTray : public ToolView {
public:
    static TestTray* create() { return createAutoreleased<TestTray>(); }
    const char* getClassName() const override { return "TestTray"; }
    bool acceptDrag = false;
    bool keepVisible = false;
    bool streak = false;
    int clicks = 0, began = 0, moved = 0, ended = 0;
    Node* clicked = nullptr;

    // The tree keeps the shape "tool", then a group, then the tools. The order of adding matters
    // as well, because the later of two overlapping tools takes the tap.
    void onRun() override {
        Node* ui = Node::create();
        ui->setContentSize({1024, 768});
        Node* tool = Node::create();
        tool->setName("tool");
        ui->addChild(tool);
        group = Node::create();
        group->setName("g");
        tool->addChild(group);
        brush = tray("brush", "demo/fox.png", {200, 150}, 1);
        sponge = tray("sponge", "demo/penguin.png", {260, 150}, 2);  // overlaps the brush, drawn later
        shadow = tray("yingzi", "demo/penguin.png", {500, 150}, 3);
        // The two boxes share a place and a tag; initTool hides this one and shows the other.
        boxKai = tray("hekai", "demo/panda.png", {700, 150}, 4);
        boxGuan = tray("heguan", "demo/panda.png", {700, 150}, 4);
        setUINode(ui);
        addChild(ui);
    }
    Sprite* tray(const char* name, const char* picture, Vec2 at, int tag) {
        Sprite* s = Sprite::create(picture);
        s->setName(name);
        s->setPosition(at);
        s->setTag(tag);
        group->addChild(s);
        return s;
    }
    bool onToolDropBegan(Touch* t) override {
        ++began;
        if (!acceptDrag) return false;
        // onDropBegin lifts the drop node, so that has to be set first.
        setDropNode(getClickNode());
        onDropBegin(t, {.keepVisible = keepVisible, .scale = 1.2f, .streak = streak});
        return true;
    }
    void onToolDropMoved(Touch* t) override {
        ++moved;
        onDropMove(t);
    }
    void onToolDropEnded(Touch* t) override {
        ++ended;
        onDropEnd(t);
    }
    void onToolClick(Touch*) override {
        ++clicks;
        clicked = getClickNode();
    }

    Node* group = nullptr;
    Sprite *brush = nullptr, *sponge = nullptr, *shadow = nullptr, *boxKai = nullptr, *boxGuan = nullptr;
};

class Tray : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        // Staged without a launch: the effect layer receives the ghost and the button layer holds
        // the menu that slides away during a drag.
        stage({MainLayer::getInstance(), ButtonLayer::getInstance(), EffectLayer::getInstance()});
        tray = TestTray::create();
        MainLayer::getInstance()->addChild(tray);
    }
    EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    void drag(Vec2 from, Vec2 to) {
        input()->touchBegan(0, from);
        frames(1);
        input()->touchMoved(0, to);
        frames(1);
        input()->touchEnded(0, to);
    }
    Node* ghost() { return EffectLayer::getInstance()->getChildByName("drop_view"); }
    TestTray* tray = nullptr;
};

TEST_F(Tray, RefusedDragIsATapWithinFiftyPointsAndNothingBeyond) {
    struct Case {
        Vec2 end;
        int clicks;
    };
    const Vec2 start{100, 120};  // on the brush only
    // The limit is taken on each axis and includes 50. An end at (150,170) is about 71 points away
    // in a straight line yet still a tap, being 50 off both ways; (151,120) is 51 off in x and is
    // none.
    for (Case c : {Case{{150, 170}, 1}, Case{{151, 120}, 0}, Case{{100, 69}, 0}, Case{{50, 70}, 1}}) {
        tray->clicks = 0;
        audio->clearLog();
        drag(start, c.end);
        EXPECT_EQ(tray->clicks, c.clicks) << c.end.x << "," << c.end.y;
        EXPECT_EQ(effectsPlayed().size(), static_cast<std::size_t>(c.clicks));
        if (c.clicks) {
            EXPECT_EQ(effectsPlayed().front(), "click_btn.mp3");
        }
    }
    EXPECT_EQ(tray->clicked, tray->brush);
    EXPECT_EQ(tray->moved, 0) << "no drag was accepted";
}

TEST_F(Tray, LaterToolWinsWhereToolsOverlapAndShadowsNeverHideATool) {
    drag({230, 150}, {230, 150});
    EXPECT_EQ(tray->clicked, tray->sponge);
    // A shadow drawn over the sponge does not take the tap.
    tray->shadow->setPosition(260, 150);
    drag({260, 150}, {260, 150});
    EXPECT_EQ(tray->clicked, tray->sponge);
    tray->shadow->setName("noclick");
    drag({260, 150}, {260, 150});
    EXPECT_EQ(tray->clicked, tray->sponge);
}

TEST_F(Tray, TouchesAreRefusedWhileTheTraySlidesOutAndTakenAfterASlideIn) {
    tray->addExitAction(TOOL_COME_ROTAION_DOWN);
    EXPECT_TRUE(tray->getIsClose());
    // The tray counts as closed from the start of the slide, not from its end, so this tap reaches
    // no tool.
    drag({100, 120}, {100, 120});
    EXPECT_EQ(tray->began, 0);
    frames(30);
    EXPECT_FALSE(tray->isVisible());
    EXPECT_FLOAT_EQ(tray->getPositionY(), -400);
    tray->addComeAction(TOOL_COME_ROTAION_UP);
    EXPECT_TRUE(tray->getIsClose()) << "still sliding in";
    frames(30);
    EXPECT_FALSE(tray->getIsClose());
    EXPECT_EQ(tray->getPosition(), Vec2(0, 0));
    drag({100, 120}, {100, 120});
    EXPECT_EQ(tray->began, 1);
}

TEST_F(Tray, AcceptedDragLiftsAGhostThatFollowsAndFliesBack) {
    tray->acceptDrag = true;
    input()->touchBegan(0, {100, 120});
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(tray->brush->isVisible());
    EXPECT_EQ(ghost()->getLocalZOrder(), 100);
    EXPECT_EQ(ghost()->getAnchorPoint(), Vec2(0.8f, 0.2f));
    // The ghost starts tilted by 30 degrees, and is upright and at its full 1.2 scale by the time
    // 30 frames have passed.
    EXPECT_EQ(ghost()->getRotation(), 30);
    // The HUD slides away while a tool is held.
    const Vec2 home = ButtonLayer::getInstance()->getHomePosition();
    frames(30);
    EXPECT_EQ(ButtonLayer::getInstance()->getMainMenu()->getPosition(), home - Vec2(200, 0));
    EXPECT_NEAR(ghost()->getScaleX(), 1.2f, 1e-4);
    EXPECT_EQ(ghost()->getRotation(), 0);
    input()->touchMoved(0, {600, 500});
    EXPECT_EQ(ghost()->getPosition(), Vec2(600, 500));
    // Other touches are swallowed by the guard while the ghost exists.
    int others = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++others, true; };
    input()->addEventListenerWithSceneGraphPriority(l, ButtonLayer::getInstance());
    input()->touchBegan(1, {900, 700});
    input()->touchEnded(1, {900, 700});
    EXPECT_EQ(others, 0);
    input()->touchEnded(0, {600, 500});
    EXPECT_EQ(tray->ended, 1);
    // 17 frames are 0.283 s, so the ghost is still on its way; the eighteenth makes 0.3 s.
    frames(17);
    ASSERT_NE(ghost(), nullptr);
    frames(1);  // 0.3 s: home, gone, the brush back
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(tray->brush->isVisible());
    EXPECT_EQ(tray->getDropNode(), nullptr);
    // 12 more frames make 30 since the release, or 0.5 s, enough for the menu to be back in its
    // place.
    frames(12);
    EXPECT_EQ(ButtonLayer::getInstance()->getMainMenu()->getPosition(), home);
    EXPECT_EQ(effectsPlayed().front(), "drop_music.mp3");
    // The listener holds a reference to the local counter and hangs on a layer that outlives the
    // test, so it must go before the test returns.
    input()->removeEventListener(l);
}

TEST_F(Tray, KeepVisibleLeavesTheToolAndItsShadowInTheTray) {
    tray->acceptDrag = true;
    tray->keepVisible = true;
    // A shadow belongs to the tool with the same tag.
    tray->shadow->setTag(tray->brush->getTag());
    input()->touchBegan(0, {100, 120});
    EXPECT_TRUE(tray->brush->isVisible());
    EXPECT_TRUE(tray->shadow->isVisible());
    input()->touchEnded(0, {100, 120});
    tray->keepVisible = false;
    // Longer than the 0.3 s flight, so the first ghost is gone before the second lift.
    frames(20);
    input()->touchBegan(0, {100, 120});
    EXPECT_FALSE(tray->brush->isVisible());
    EXPECT_FALSE(tray->shadow->isVisible()) << "a hidden tool hides its shadow";
}

TEST_F(Tray, SecondLiftReplacesTheTrail) {
    tray->acceptDrag = true;
    tray->streak = true;
    input()->touchBegan(0, {100, 120});
    MotionStreak* first = tray->getStreak();
    ASSERT_NE(first, nullptr);
    // Keeps the first trail alive after the tray drops it, so that its parent can still be read;
    // the release below gives that hold up.
    first->retain();
    EXPECT_EQ(first->getParent(), EffectLayer::getInstance());
    input()->touchBegan(0, {100, 120});  // a lost release; a new lift
    EXPECT_NE(tray->getStreak(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
}

TEST_F(Tray, EmptyPictureLiftOfAPlainContainerCopiesTwoLevelsDeep) {
    Node* box = Node::create();
    box->setContentSize({120, 80});
    box->setPosition(400, 400);
    Sprite* lid = Sprite::create("demo/fox.png");
    lid->setPosition(10, 20);
    lid->setOpacity(1);
    Sprite* knob = Sprite::create("demo/penguin.png");
    knob->addChild(Node::create());  // a third level stays behind
    lid->addChild(knob);
    box->addChild(lid);
    tray->addChild(box);
    // A plain node has no picture, so the ghost is an empty sprite of the same size carrying
    // copies. The lid is the first level and the knob the second; the node under the knob is the
    // third and is not copied.
    tray->setDropNode(box);
    Touch t(0, {400, 400});
    tray->onDropBegin(&t, {.scale = 1});
    auto* g = dynamic_cast<Sprite*>(ghost());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getTexture(), nullptr) << "an empty sprite";
    EXPECT_EQ(g->getContentSize(), Size(120, 80));
    ASSERT_EQ(g->getChildrenCount(), 1u);
    Node* lidCopy = g->getChildren().front();
    EXPECT_EQ(dynamic_cast<Sprite*>(lidCopy)->getTexture(), lid->getTexture());
    EXPECT_EQ(lidCopy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(lidCopy->getOpacity(), 1);
    ASSERT_EQ(lidCopy->getChildrenCount(), 1u);
    EXPECT_EQ(lidCopy->getChildren().front()->getChildrenCount(), 0u);
}

TEST_F(Tray, PuttingTheTrayBackInOrder) {
    // A frame passes before the brush is moved, as initTool can only return it to a place noted
    // earlier.
    frames(1);
    tray->brush->setPosition(900, 600);
    tray->brush->setRotation(45);
    tray->brush->setOpacity(0);
    tray->brush->setColor({10, 10, 10});
    tray->boxGuan->setVisible(false);
    tray->initTool();
    EXPECT_EQ(tray->brush->getPosition(), Vec2(200, 150));
    EXPECT_EQ(tray->brush->getRotation(), 0);
    EXPECT_EQ(tray->brush->getOpacity(), 255);
    EXPECT_EQ(tray->brush->getColor(), Color3B::WHITE);
    EXPECT_FALSE(tray->boxKai->isVisible()) << "open boxes start closed";
    EXPECT_TRUE(tray->boxGuan->isVisible());
    ASSERT_EQ(tray->getToolPositions().size(), 5u);
    // The name is the group's and the tool's joined: "g" and "brush".
    EXPECT_EQ(tray->getToolPositions().front().name, "gbrush");
}

}  // namespace

/*
 * Puts each dialogue over a recording parent, taps it shut and checks which step the parent is
 * handed. The parent's rows pair a closer and a line number with a step; on closing, a dialogue
 * looks up its own row, passes that step to changeStep unless the row says to keep it, and removes
 * itself. Time moves only as the tests advance it, so taps can be placed before, during and after
 * an animation. The final test looks at the star burst of StepEndView instead.
 */
#include "GameFixture.h"
#include "app/EffectLayer.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"
#include "views/StepMachine.h"

using namespace gametest;

namespace {

// Stands in for a hall with hand-back rows of its own: records the steps it
// is handed.
class StepProbe : public BaseView, public StepMachine {
public:
    // The probe comes back autoreleased, so it lives on only once something holds it; hall() gives
    // it to MainLayer straight away.
    static StepProbe* create(std::vector<HandBackRow> rows) {
        auto* p = createAutoreleased<StepProbe>();
        p->rows = std::move(rows);
        return p;
    }
    const char* getClassName() const override { return "StepProbe"; }
    // Keeps each step in order, so a step handed back twice shows up as two entries.
    void changeStep(int s) override { steps.push_back(s); }
    // The span looks into the probe's own vector, which must not be resized while a dialogue is
    // reading it.
    std::span<const HandBackRow> getHandBack() const override { return rows; }
    // Claims and counts each touch that gets this far; a count of 0 proves that the dialogue above
    // swallowed the taps.
    bool onTouchBegan(Touch*, Event*) override { return ++taps, true; }
    std::vector<HandBackRow> rows;
    std::vector<int> steps;
    int taps = 0;
};

class Dialogues : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        // Both layers are needed: the halls hang under MainLayer, and the star burst is looked for
        // in EffectLayer.
        stage({MainLayer::getInstance(), EffectLayer::getInstance()});
    }
    StepProbe* hall(std::vector<HandBackRow> rows) {
        StepProbe* p = StepProbe::create(std::move(rows));
        MainLayer::getInstance()->addUINode(p);
        return p;
    }
    // The bubbles share the name "duihua" and differ by tag, which is the line number. Gives null
    // when the line has no bubble, so callers check before using it.
    static Node* bubble(DuiHuaView* d, int n) {
        Node* found = nullptr;
        for (Node* c : d->getUINode()->getChildren())
            if (c->getName() == "duihua" && c->getTag() == n) found = c;
        return found;
    }
};

template <class D>
D* open(StepProbe* parent, int n) {
    // The line is chosen before the dialogue joins its parent. The returned pointer is not owned
    // and dangles once the dialogue has closed and removed itself.
    D* d = D::create();
    d->addRen(n);
    parent->addChild(d);
    return d;
}

TEST_F(Dialogues, HallDialoguesHandBackTheStepOfTheParentsRowForTheirLine) {
    struct Row {
        // Lambdas without captures convert to this plain function pointer, and the cast to the
        // base class lets one table hold dialogues of different classes.
        DuiHuaView* (*make)();
        int n;
        std::vector<HandBackRow> parentRows;
        std::vector<int> handed;
    };
    const std::vector<HandBackRow> threeLines{
        {Closer::Keeper, 1, 7}, {Closer::Keeper, 2, 15}, {Closer::Keeper, 3, 28}, {Closer::Success, 1, 5}};
    const Row rows[] = {
        {[] { return static_cast<DuiHuaView*>(CaoShiDuiHuaView::create()); }, 1, threeLines, {7}},
        {[] { return static_cast<DuiHuaView*>(CaoShiDuiHuaView::create()); }, 2, threeLines, {15}},
        {[] { return static_cast<DuiHuaView*>(FeiQinDuiHuaView::create()); }, 3, threeLines, {28}},
        {[] { return static_cast<DuiHuaView*>(MengShouDuiHuaView::create()); }, 2, threeLines, {15}},
        {[] { return static_cast<DuiHuaView*>(ZhenXiDuiHuaView::create()); }, 3, threeLines, {28}},
        {[] { return static_cast<DuiHuaView*>(BeiJiDuiHuaView::create()); }, 1, threeLines, {7}},
        // No row for the line, or a row that keeps the step: nothing is handed.
        {[] { return static_cast<DuiHuaView*>(CaoShiDuiHuaView::create()); }, 2, {{Closer::Keeper, 1, 7}}, {}},
        {[] { return static_cast<DuiHuaView*>(BeiJiDuiHuaView::create()); }, 1, {{Closer::Keeper, 1, kKeepStep}}, {}},
        {[] { return static_cast<DuiHuaView*>(BeiJiDuiHuaView::create()); }, 1, {{Closer::Success, 1, 3}}, {}},
    };
    for (const Row& r : rows) {
        StepProbe* parent = hall(r.parentRows);
        DuiHuaView* d = r.make();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->getUINode(), nullptr) << d->getClassName();
        d->addRen(r.n);
        parent->addChild(d);
        seconds(1.0);  // keeper in, bubble grown
        Node* b = bubble(d, r.n);
        ASSERT_NE(b, nullptr) << d->getClassName() << " bubble " << r.n;
        ASSERT_TRUE(b->isVisible());
        // A tap counts only on a fully grown bubble, so a slow animation fails here and not as a
        // missing step later.
        ASSERT_EQ(b->getOpacity(), 255);
        tap(centreOf(b));
        seconds(1.0);  // bubble out, keeper out
        EXPECT_EQ(parent->steps, r.handed) << d->getClassName() << " " << r.n;
        // Holds for the rows that hand nothing back too: closing does not depend on finding a
        // step.
        EXPECT_EQ(parent->getChildrenCount(), 0u) << "the dialogue removed itself";
        EXPECT_EQ(parent->taps, 0) << "the hall never heard the taps";
        MainLayer::getInstance()->removeAllChildren();
    }
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Dialogues, TapOutsideTheBubbleOrWhileItGrowsDoesNothing) {
    StepProbe* parent = hall({{Closer::Keeper, 1, 3}});
    BeiJiDuiHuaView* d = open<BeiJiDuiHuaView>(parent, 1);
    seconds(0.75);  // the keeper is in, the bubble still growing
    Node* b = bubble(d, 1);
    ASSERT_NE(b, nullptr);
    // 254 means still growing and 255 finished; this pins the tap below to the last moment at
    // which it must be ignored.
    EXPECT_EQ(b->getOpacity(), 254);
    const Vec2 onBubble = centreOf(b);
    tap(onBubble);
    seconds(0.5);
    ASSERT_EQ(b->getOpacity(), 255);
    EXPECT_TRUE(b->isVisible());
    tap({5, 5});  // far outside
    // Longer than the 1.0 s a real closing is given, so a step handed back late would be seen.
    seconds(1.5);
    EXPECT_TRUE(parent->steps.empty());
    EXPECT_EQ(parent->taps, 0) << "modal: the hall below hears nothing";
    tap(onBubble);
    seconds(1.0);
    EXPECT_EQ(parent->steps, (std::vector<int>{3}));
}

TEST_F(Dialogues, SuccessPanelClosesOnATapAnywhereAndAKeepRowKeepsTheStep) {
    // The panel must close both times; only the hand-back differs between a real step and
    // kKeepStep.
    for (int step : {5, kKeepStep}) {
        StepProbe* parent = hall({{Closer::Keeper, 1, 7}, {Closer::Success, 1, step}});
        parent->addChild(SuccessDuiHuaView::create());
        seconds(0.5);
        tap({20, 700});
        seconds(0.5);
        if (step == kKeepStep) EXPECT_TRUE(parent->steps.empty());
        else EXPECT_EQ(parent->steps, (std::vector<int>{5}));
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        MainLayer::getInstance()->removeAllChildren();
    }
    // Both rows carry number 1, so 29 can only have come from the Fail row.
    StepProbe* parent = hall({{Closer::Success, 1, 32}, {Closer::Fail, 1, 29}});
    parent->addChild(FailDuiHuaView::create());
    seconds(0.5);
    tap({1000, 20});
    seconds(0.5);
    EXPECT_EQ(parent->steps, (std::vector<int>{29}));
}

TEST_F(Dialogues, BubbleNumberWithNoChildDoesNothing) {
    StepProbe* parent = hall({{Closer::Keeper, 1, 6}, {Closer::Keeper, 2, 14}});
    MengShouDuiHuaView* d = open<MengShouDuiHuaView>(parent, 9);
    seconds(2.0);
    EXPECT_EQ(d->getCurrentBubble(), 9);
    tap({512, 384});
    seconds(2.0);
    EXPECT_TRUE(parent->steps.empty());
    EXPECT_EQ(d->getParent(), parent) << "still open";
}

TEST_F(Dialogues, CountdownIgnoresTapsOnceStartedAndHandsBackAfterThreeSeconds) {
    StepProbe* parent = hall({{Closer::Keeper, 3, 28}, {Closer::Countdown, 1, 29}, {Closer::Fail, 1, 28}});
    DaoJiShiView* c = DaoJiShiView::create();
    parent->addChild(c);
    // Tags 1 to 3 are the numerals and 4 is GO. The counter follows the picture on show: 4 while
    // GO waits, 3 once it is tapped.
    Node* go = c->getUINode()->getChildByTag(4);
    ASSERT_NE(go, nullptr);
    for (int t : {1, 2, 3}) EXPECT_FALSE(c->getUINode()->getChildByTag(t)->isVisible());
    seconds(0.5);
    tap({5, 5});  // not on GO: nothing starts
    EXPECT_EQ(c->getCounter(), 4);
    tap(centreOf(go));
    EXPECT_EQ(c->getCounter(), 3);
    EXPECT_TRUE(c->getUINode()->getChildByTag(3)->isVisible());
    EXPECT_FALSE(go->isVisible());
    tap(centreOf(go));
    tap({512, 384});
    EXPECT_EQ(c->getCounter(), 3) << "taps after the start change nothing";
    seconds(2.9);
    EXPECT_TRUE(parent->steps.empty());
    seconds(0.1);
    EXPECT_EQ(parent->steps, (std::vector<int>{29}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(parent->taps, 0);
    std::vector<std::string> played = effectsPlayed();
    EXPECT_EQ(played.front(), "ert_1/go.mp3");
    // Exactly one, so the two extra taps did not start the countdown sound again.
    EXPECT_EQ(std::count(played.begin(), played.end(), "ert_1/321.mp3"), 1);
}

TEST_F(Dialogues, StepEndStarsBurstAtTheCentreWithTheirSound) {
    StepProbe* parent = hall({});
    parent->addChild(StepEndView::create());
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"aixinfeichu.mp3"}));
    ParticleSystem* stars = nullptr;
    for (Node* n : EffectLayer::getInstance()->getChildren())
        if ((stars = dynamic_cast<ParticleSystem*>(n))) break;
    // The loop leaves the result of its last cast in stars, so it is null here unless a particle
    // system was found.
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getPosition(), Vec2(512, 384));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

}  // namespace

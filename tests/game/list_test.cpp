// An item list of our own (the clear icon and six demo animals) on the real
// list layout, driven by touches.
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "fx/ReaderManager.h"
#include "tools/ListView.h"

using namespace gametest;

namespace {

// Records both forms of onClick, the one given the touch point and the plain one; a tap that
// chooses the icon calls both.
class TestIcon : public ListIconView {
public:
    static TestIcon* create() { return createAutoreleased<TestIcon>(); }
    void onClick(Vec2 p) override { at = p; }
    void onClick() override { ++clicks; }
    int clicks = 0;
    Vec2 at;
};

class TestList : public ListView {
public:
    static TestList* create() { return createAutoreleased<TestList>(); }
    void onRun() override {
        Node* ui = ReaderManager::getNodeFromStudio("list.csb", ALIGN_MIDDLE_RIGHT, SCALE_FIT);
        setUINode(ui);
        addChild(ui);
    }
    void onListDropEnded(Touch* t) override {
        // Counted before the base class is called, which still has to send the lifted icon home.
        ++drops;
        ListView::onListDropEnded(t);
    }
    int drops = 0;
};

// Runs the list without launching the game, on just the layers it needs: the list hangs in the
// main layer, and the copy of a lifted icon appears in the effect layer as "drop_view". Tests call
// fill() first and then touch icons by index, where 0 is the clear icon and 1 the fox.
class List : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        stage({MainLayer::getInstance(), ButtonLayer::getInstance(), EffectLayer::getInstance()});
        list = TestList::create();
        MainLayer::getInstance()->addChild(list);
    }
    // A new icon with the reference the list takes over.
    TestIcon* icon(const std::string& picture, int number, int flag, float scale = 0.4f) {
        TestIcon* i = TestIcon::create();
        i->setIconNum(number);
        i->setIconStyle(2);
        i->setListView(list);
        i->setIsClickFlag(flag);
        i->addFile(picture, scale);
        // Keeps the icon alive past the autorelease pool. The reference is meant for showIcons, so
        // an icon made here should be handed to the list and not released by the test.
        i->retain();
        return i;
    }
    // The clear icon and six animals, shown and settled.
    void fill() {
        // The number is taken from the size before the icon is added, so it equals the index: fox
        // 1, polarbear 6.
        std::vector<ListIconView*> all{icon("clear.png", 0, ListIconView::MARK_NONE, 1)};
        for (const char* a : {"fox", "penguin", "panda", "lion", "giraffe", "polarbear"})
            all.push_back(icon(std::string("demo/") + a + ".png", static_cast<int>(all.size()), ListIconView::MARK_UNDER));
        list->showIcons(all);
        seconds(1);
    }
    // The cast holds because the icons shown in these tests all come from icon().
    TestIcon* at(int i) { return static_cast<TestIcon*>(list->getIcons().at(static_cast<std::size_t>(i))); }
    EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    Node* ghost() { return EffectLayer::getInstance()->getChildByName("drop_view"); }
    int marks() {
        int n = 0;
        for (ListIconView* i : list->getIcons()) n += i->getChildByName("list_yes") != nullptr;
        return n;
    }
    // Grows as the content moves up: at the minimum the first icons show, at the maximum the last.
    float offset() { return list->getTableView()->getContentOffset().y; }
    TestList* list = nullptr;
};

TEST_F(List, SlidesInFromTheRightAndOpensScrollingFromItsLastIconsToItsFirst) {
    fill();
    EXPECT_EQ(list->getPosition(), Vec2(0, 0));
    TableView* table = list->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(offset(), table->minContainerOffset().y) << "the first icons show";
    EXPECT_LT(table->minContainerOffset().y, table->maxContainerOffset().y) << "seven icons scroll";
    EXPECT_EQ(table->getViewSize(), Size(152, 512));
    // Again, watched from the start.
    list->setPosition(list->hiddenPosition());
    // Puts the table at its far end, so that the slide in has something to scroll back from.
    list->playEndSlideStart();
    EXPECT_FLOAT_EQ(offset(), table->maxContainerOffset().y);
    EXPECT_EQ(list->hiddenPosition(), Vec2(176, 0)) << "the panel's width";
    list->setListVisible(true);
    // Halfway at 0.25 s; after the next 15 frames both the slide and the scrolling are done.
    frames(15);
    EXPECT_GT(list->getPositionX(), 0);
    EXPECT_LT(list->getPositionX(), 176);
    frames(15);
    EXPECT_EQ(list->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(offset(), table->minContainerOffset().y);
    // Showing a list that is on screen does not send it back first.
    list->setListVisible(true);
    frames(1);
    EXPECT_EQ(list->getPosition(), Vec2(0, 0));
    shot("list_open");
}

TEST_F(List, ATapChoosesTheIconMarksItAloneAndTheClearIconMarksNothing) {
    fill();
    const Vec2 fox = centreOf(at(1));
    tap(fox);
    EXPECT_EQ(at(1)->clicks, 1);
    // The icon is handed the touch point in screen coordinates, not in its own.
    EXPECT_EQ(at(1)->at, fox);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"doudou.mp3"});
    EXPECT_LT(at(1)->getScaleY(), 1) << "it squashes";
    auto* mark = dynamic_cast<Sprite*>(at(1)->getChildByName("list_yes"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPicturePath(), "list_yes_2.png");
    // Behind the picture, with its bottom middle on that of the icon.
    EXPECT_EQ(mark->getLocalZOrder(), -1);
    EXPECT_EQ(mark->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(mark->getPosition(), Vec2(at(1)->getContentSize().width / 2, 0));
    seconds(0.5);
    EXPECT_FLOAT_EQ(at(1)->getScaleY(), 1);
    shot("list_chosen");
    tap(centreOf(at(2)));
    EXPECT_EQ(at(2)->clicks, 1);
    EXPECT_EQ(at(1)->getChildByName("list_yes"), nullptr);
    EXPECT_NE(at(2)->getChildByName("list_yes"), nullptr);
    EXPECT_EQ(marks(), 1);
    tap(centreOf(at(0)));
    EXPECT_EQ(at(0)->clicks, 1);
    EXPECT_EQ(marks(), 0) << "the clear icon shows none and the old mark goes";
}

TEST_F(List, TheHaloTurnsForEverBehindTheIcon) {
    fill();
    // Changed after the list is shown: the flag matters only when the tap makes the mark.
    at(3)->setIsClickFlag(ListIconView::MARK_HALO);
    tap(centreOf(at(3)));
    Node* halo = at(3)->getChildByName("list_yes");
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(dynamic_cast<Sprite*>(halo)->getPicturePath(), "list_yes_1.png");
    EXPECT_EQ(halo->getLocalZOrder(), -1);
    const Size s = at(3)->getContentSize();
    EXPECT_EQ(halo->getPosition(), Vec2(s.width / 2, s.height / 2));
    seconds(1);
    // A quarter turn each second: 90 after 1 s, 270 after 3 s and 450 after 5 s, which reads as 90
    // because each round begins at 0 again. The tolerance of 3 degrees is two frames of turning.
    EXPECT_NEAR(halo->getRotation(), 90, 3);
    shot("list_halo");
    seconds(2);
    EXPECT_NEAR(halo->getRotation(), 270, 3);
    seconds(2);
    EXPECT_NEAR(halo->getRotation(), 90, 3) << "round again from 0";
}

TEST_F(List, ADragScrollsTheListAndChoosesNothing) {
    fill();
    const float before = offset();
    drag(centreOf(at(1)), centreOf(at(1)) + Vec2(0, 150));
    EXPECT_GT(offset(), before + 100);
    EXPECT_EQ(at(1)->clicks, 0);
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(ghost(), nullptr) << "lifting is not allowed here";
    seconds(2);
    // Whichever icon the glide left in the middle of the list.
    TestIcon* shown = nullptr;
    // The middle is 384, half of 768. The parent is asked for first, as an icon scrolled out of
    // view may sit in no cell.
    for (int i = 0; i < 7 && !shown; ++i)
        if (at(i)->getParent() && std::fabs(centreOf(at(i)).y - 384) < 70) shown = at(i);
    ASSERT_NE(shown, nullptr);
    tap(centreOf(shown));
    EXPECT_EQ(shown->clicks, 1) << "a tap still chooses";
}

TEST_F(List, AFadedIconIsNoChoice) {
    fill();
    // It is the picture inside the icon that counts, not the opacity of the icon itself.
    at(1)->getChildByName("icon")->setOpacity(0);
    tap(centreOf(at(1)));
    EXPECT_EQ(at(1)->clicks, 0);
    EXPECT_EQ(marks(), 0);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(List, ACancelledTouchChoosesNothing) {
    fill();
    input()->touchBegan(0, centreOf(at(1)));
    frames(1);
    input()->touchCancelled(0, centreOf(at(1)));
    frames(1);
    EXPECT_EQ(at(1)->clicks, 0);
    tap(centreOf(at(1)));
    EXPECT_EQ(at(1)->clicks, 1) << "the list takes touches again";
}

TEST_F(List, TheListAnswersBeforeTheViewsUnderItAndLeavesTheRestToThem) {
    int below = 0;
    BaseView* under = BaseView::create();
    MainLayer::getInstance()->addChild(under, 10);  // drawn above the list, asked after it
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    // Counts and claims whatever the list lets through; the comma makes the result true.
    l->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    input()->addEventListenerWithSceneGraphPriority(l, under);
    fill();
    tap(centreOf(at(1)));
    EXPECT_EQ(at(1)->clicks, 1);
    EXPECT_EQ(below, 0);
    tap({300, 300});
    EXPECT_EQ(below, 1);
}

TEST_F(List, ALoneIconIsNoChoiceSoTheListHides) {
    // Without a table there is nothing to hide.
    list->showIcons({icon("clear.png", 0, ListIconView::MARK_NONE, 1)});
    frames(40);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getTableView(), nullptr);
    fill();
    list->showIcons({icon("clear.png", 0, ListIconView::MARK_NONE, 1)});
    // Five frames are 0.083 s, still inside the wait.
    frames(5);
    EXPECT_EQ(list->getPosition(), Vec2(0, 0)) << "it waits 0.1 s";
    seconds(0.6);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->getPosition(), list->hiddenPosition());
    // The lone icon was not taken over, so the seven from fill() are still in place.
    EXPECT_EQ(list->getIcons().size(), 7u) << "the last choice stays for when it comes back";
}

TEST_F(List, ACellIsAtLeastOneHundredHighAndAsWideAsTheArea) {
    list->showIcons({icon("common/hui.png", 1, ListIconView::MARK_UNDER, 1), icon("demo/fox.png", 2, 2)});
    seconds(1);
    TableView* table = list->getTableView();
    EXPECT_EQ(list->tableCellSizeForIndex(table, 0), Size(152, 100));
    EXPECT_EQ(list->tableCellSizeForIndex(table, 1).height, at(1)->getContentSize().height);
    EXPECT_GT(at(1)->getContentSize().height, 100);
    // Index 2 is one past the end of a list of two and gets an empty size.
    EXPECT_EQ(list->tableCellSizeForIndex(table, 2), Size(0, 0));
    ASSERT_NE(at(0)->getParent(), nullptr);
    EXPECT_EQ(at(0)->getParent()->getContentSize(), Size(152, 100));
    EXPECT_EQ(at(0)->getPosition(), Vec2(76, 50)) << "the icon sits in the cell's middle";
    // The first picture names the icon and sizes it; a second one is laid over.
    EXPECT_EQ(at(1)->getContentSize(), Size(256 * 0.4f * 1.28f, 256 * 0.4f * 1.28f));
    // Afterwards getFileName gives the new picture's path, while the size stays at 256 * 0.4 *
    // 1.28, about 131.
    at(1)->addFile("demo/penguin.png", 0.4f);
    EXPECT_EQ(at(1)->getChildrenCount(), 2u);
    EXPECT_EQ(at(1)->getFileName(), "demo/penguin.png");
    EXPECT_EQ(at(1)->getContentSize().width, 256 * 0.4f * 1.28f);
}

// Dragging an icon out: more than 60 points times the layout's scale sideways.
struct DragCase {
    const char* name;
    Size window;
    float scale;
    float side;  // +1 rightwards, -1 leftwards
};

class ListDragOut : public List, public ::testing::WithParamInterface<DragCase> {
protected:
    // The window is made by the base SetUp, so the size has to come from this override and not
    // from the test body.
    Size winSize() const override { return GetParam().window; }
};

TEST_P(ListDragOut, ExactlyTheLimitStillScrollsOneMoreLiftsAndTheIconComesHome) {
    const DragCase& c = GetParam();
    fill();
    list->setIsDroped(true);
    ASSERT_FLOAT_EQ(list->getUINode()->getScale(), c.scale);
    TestIcon* fox = at(1);
    const Vec2 start = centreOf(fox);
    // The limit grows with the layout: 60 points at scale 1, 120 at 2 and 30 at one half. The move
    // must go beyond it, not just reach it.
    const float limit = 60 * c.scale;
    input()->touchBegan(0, start);
    frames(1);
    input()->touchMoved(0, start + Vec2(c.side * limit, 0));
    frames(1);
    EXPECT_EQ(ghost(), nullptr) << "exactly the limit";
    EXPECT_TRUE(list->getTableView()->isTouchMoved()) << "the move went to the list";
    input()->touchMoved(0, start + Vec2(c.side * (limit + 1), 0));
    frames(1);
    ASSERT_NE(ghost(), nullptr) << "one point more";
    // Only hidden, so its cell keeps its place while the copy follows the finger.
    EXPECT_FALSE(fox->isVisible());
    EXPECT_EQ(list->getDropNode(), fox);
    // The list no longer scrolls with this finger.
    const float held = offset();
    // Back past the start and 200 up: a finger the list still followed would scroll it, and
    // returning inside the limit must not put the icon back.
    input()->touchMoved(0, start + Vec2(-c.side * 200 * c.scale, 200 * c.scale));
    frames(10);
    EXPECT_FLOAT_EQ(offset(), held);
    EXPECT_EQ(ghost()->getPosition(), EffectLayer::getInstance()->convertToNodeSpace(
                                          start + Vec2(-c.side * 200 * c.scale, 200 * c.scale)));
    input()->touchEnded(0, start + Vec2(-c.side * 200 * c.scale, 200 * c.scale));
    EXPECT_EQ(list->drops, 1);
    EXPECT_EQ(fox->clicks, 0) << "no tap for this touch";
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(ghost()->isVisible()) << "the copy goes back unseen";
    // 17 frames are 0.283 s, one short of the 0.3 s flight; the icon must not show before the copy
    // is gone.
    frames(17);
    EXPECT_FALSE(fox->isVisible());
    frames(1);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(fox->isVisible()) << "back in its cell after 0.3 s";
    EXPECT_EQ(list->getDropNode(), nullptr);
    EXPECT_EQ(marks(), 0);
}

const DragCase kDragCases[] = {
    {"rightwards_at_1x", {1024, 768}, 1, 1},
    {"leftwards_at_1x", {1024, 768}, 1, -1},
    {"rightwards_at_2x", {2048, 1536}, 2, 1},
    {"leftwards_at_half", {512, 384}, 0.5f, -1},
};
INSTANTIATE_TEST_SUITE_P(Windows, ListDragOut, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

// Icons that must never be lifted: the move scrolls the list instead.
struct StayCase {
    // Each case spoils exactly one condition for lifting and leaves the other two met, so a
    // condition that is no longer looked at fails its own case.
    const char* name;
    bool allowed;
    int opacity;
    int number;
};

class ListKeepsIcon : public List, public ::testing::WithParamInterface<StayCase> {};

TEST_P(ListKeepsIcon, ASidewaysMoveOnlyScrolls) {
    const StayCase& c = GetParam();
    fill();
    list->setIsDroped(c.allowed);
    at(1)->getChildByName("icon")->setOpacity(static_cast<uint8_t>(c.opacity));
    at(1)->setIconNum(c.number);
    input()->touchBegan(0, centreOf(at(1)));
    frames(1);
    // 150 points is far beyond the limit of 60 at this scale, so distance is not what keeps the
    // icon in place.
    input()->touchMoved(0, centreOf(at(1)) + Vec2(-150, 0));
    frames(1);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(list->getTableView()->isTouchMoved());
    input()->touchEnded(0, centreOf(at(1)) + Vec2(-150, 0));
    frames(1);
    EXPECT_TRUE(at(1)->isVisible());
    EXPECT_EQ(at(1)->clicks, 0);
    EXPECT_EQ(list->drops, 0);
}

const StayCase kStayCases[] = {
    {"lifting_not_allowed", false, 255, 1},
    {"picture_faded_out", true, 0, 1},
    {"negative_number", true, 255, -1},
};
INSTANTIATE_TEST_SUITE_P(Icons, ListKeepsIcon, ::testing::ValuesIn(kStayCases),
                         [](const ::testing::TestParamInfo<StayCase>& i) { return std::string(i.param.name); });

TEST_F(List, ACancelledTouchSendsALiftedIconHome) {
    fill();
    list->setIsDroped(true);
    const Vec2 start = centreOf(at(1));
    input()->touchBegan(0, start);
    input()->touchMoved(0, start + Vec2(-100, 0));
    // No frame has run since the touch began, so the lift happens inside the move itself.
    ASSERT_NE(ghost(), nullptr);
    input()->touchCancelled(0, start + Vec2(-100, 0));
    seconds(0.4);
    EXPECT_EQ(ghost(), nullptr);
    EXPECT_TRUE(at(1)->isVisible());
    // A cancelled touch takes the same way out as a released one, through onListDropEnded.
    EXPECT_EQ(list->drops, 1);
}

}  // namespace

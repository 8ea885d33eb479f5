/*
 * Drives a scrolling list with simulated touches and stepped frames, then checks its offset, its
 * live cells and the taps it reports. The fixture is both data source and delegate: the table
 * calls back into it for row count, size and cells, and those callbacks keep the counters the
 * tests read. Content y grows upwards, so a long list shows its top at the lowest offset and its
 * end at 0. A test that changes `count` has to call reloadData() before it looks at the table
 * again.
 */
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/TableView.h"

using namespace engine;
using enginetest::UiFixture;

namespace {

// A list of `count` rows 50 high in a 300x200 view whose lower-left corner is
// at (100, 100): four rows are in sight at a time.
class TableViewTest : public UiFixture, public TableViewDataSource, public TableViewDelegate {
protected:
    static constexpr float kRow = 50;

    void SetUp() override {
        UiFixture::SetUp();
        table = TableView::create(this, {300, 200});
        table->setDelegate(this);
        table->setPosition(100, 100);
        scene->addChild(table);
        table->reloadData();
    }

    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, int) override { return {300, kRow}; }
    // Takes a spare before creating a cell and counts both, so asked minus reused is the number of
    // cells created.
    TableViewCell* tableCellAtIndex(TableView* t, int idx) override {
        ++asked;
        TableViewCell* cell = t->dequeueCell();
        if (cell) ++reused;
        else cell = TableViewCell::create();
        cell->setContentSize({300, kRow});
        cell->setName("row " + std::to_string(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { taps.push_back(cell->getIdx()); }
    void scrollViewDidScroll(TableView*) override { ++scrolls; }

    float offset() const { return table->getContentOffset().y; }
    // World point of the middle of row `idx` as the list stands now.
    Vec2 rowCentre(int idx) const {
        // Rows count down from the top but container y counts up from the bottom. With 10 rows,
        // row 3 is 175 from the top, so 500 - 175 = 325 in the container, which at offset -300 is
        // world y 125.
        float fromTop = idx * kRow + kRow / 2;
        float containerY = count * kRow - fromTop;
        return table->getContainer()->convertToWorldSpace({150, containerY});
    }
    // The path is cut into equal steps, the last landing on `to`. With framesPerStep at 0 no time
    // passes between moves; a test of gliding passes 1 to give the finger a speed.
    void drag(Vec2 from, Vec2 to, int steps, int framesPerStep = 0) {
        input()->touchBegan(0, from);
        for (int i = 1; i <= steps; ++i) {
            input()->touchMoved(0, from + (to - from) * (float(i) / steps));
            frames(framesPerStep);
        }
        input()->touchEnded(0, to);
    }
    std::vector<int> cellsInSight() const {
        std::vector<int> out;
        // A null from cellAtIndex() is taken as a row with no live cell.
        for (int i = 0; i < table->numberOfCells(); ++i)
            if (table->cellAtIndex(i)) out.push_back(i);
        return out;
    }

    int count = 10;
    int asked = 0, reused = 0, scrolls = 0;
    std::vector<int> taps;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, StartsWithTheFirstRowAtTheTop) {
    EXPECT_EQ(table->getClassName(), std::string("TableView"));
    EXPECT_FLOAT_EQ(offset(), table->minContainerOffset().y);
    EXPECT_EQ(cellsInSight(), (std::vector<int>{0, 1, 2, 3}));
    // Row 0's top edge is the view's top edge.
    TableViewCell* first = table->cellAtIndex(0);
    // Cell coordinates start at the lower-left corner, so y = kRow is the top edge; the view's own
    // top is 100 + 200 = 300.
    Vec2 top = first->convertToWorldSpace({0, kRow});
    EXPECT_FLOAT_EQ(top.y, 300);
    EXPECT_FLOAT_EQ(top.x, 100);
    EXPECT_EQ(table->cellAtIndex(0)->getIdx(), 0);
    EXPECT_EQ(table->cellAtIndex(3)->getName(), "row 3");
}

TEST_F(TableViewTest, OffsetsStopAtBothEnds) {
    // 10 rows of 50 in a 200 view: 300 points to scroll.
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, -300));
    EXPECT_EQ(table->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        float asked, got;
        std::vector<int> inSight;
    };
    // -1000 and 500 are cut to the nearer end. The last case stops between rows: at -125 the view
    // covers 175 to 375 from the top, which cuts through rows 3 and 7 and so needs five cells.
    for (const Case& c : {Case{-1000, -300, {0, 1, 2, 3}}, Case{0, 0, {6, 7, 8, 9}}, Case{500, 0, {6, 7, 8, 9}},
                          Case{-125, -125, {3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.asked);
        table->setContentOffset({0, c.asked});
        EXPECT_FLOAT_EQ(offset(), c.got);
        EXPECT_EQ(cellsInSight(), c.inSight);
    }
}

TEST_F(TableViewTest, AShortListStaysAtTheTop) {
    count = 3;
    table->reloadData();
    // 150 points of rows in a 200 view leave 50 over, and the container sits that much higher so
    // the rows hang from the top. Equal limits mean there is no range to scroll.
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, 50));
    EXPECT_EQ(table->maxContainerOffset(), Vec2(0, 50));
    EXPECT_FLOAT_EQ(offset(), 50);
    EXPECT_EQ(cellsInSight(), (std::vector<int>{0, 1, 2}));
    drag({250, 200}, {250, 280}, 4, 1);
    frames(120);
    EXPECT_FLOAT_EQ(offset(), 50) << "springs back to the only place it can be";
}

TEST_F(TableViewTest, ReloadDataKeepsTheDistanceFromTheTop) {
    table->setContentOffset({0, -200});  // scrolled down by 100: rows 2..5
    count = 20;
    table->reloadData();
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, -800));
    // The old offset was 100 above its minimum of -300; 100 above the new minimum of -800 is -700.
    EXPECT_FLOAT_EQ(offset(), -700);
    EXPECT_EQ(cellsInSight(), (std::vector<int>{2, 3, 4, 5}));
    count = 5;  // only 50 to scroll now
    table->reloadData();
    // Five rows put the minimum at -50. Keeping 100 above it would give 50, past the end, so the
    // offset is cut to 0.
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_EQ(cellsInSight(), (std::vector<int>{1, 2, 3, 4}));
    count = 0;
    table->reloadData();
    EXPECT_TRUE(cellsInSight().empty());
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, CellsOutOfSightAreSparesForReuse) {
    EXPECT_EQ(asked, 4);
    // Rows 0..3 and 6..9 have none in common, so the old cells must become spares before the new
    // rows are filled for all four to be reused.
    table->setContentOffset({0, 0});  // rows 6..9
    EXPECT_EQ(cellsInSight(), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(reused, 4) << "the four rows that left were filled again";
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 4u);
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ADragOfFortyPointsScrollsAndTapsNothing) {
    table->setContentOffset({0, -200});
    input()->touchBegan(0, {250, 200});
    ASSERT_NE(table->getTouchedCell(), nullptr);
    // Five points are too few to turn the touch into a scroll, so the touched cell is still a
    // candidate for a tap.
    input()->touchMoved(0, {250, 205});
    EXPECT_FLOAT_EQ(offset(), -200) << "a wobble does not scroll";
    EXPECT_NE(table->getTouchedCell(), nullptr);
    input()->touchMoved(0, {250, 220});
    input()->touchMoved(0, {250, 240});
    EXPECT_TRUE(table->isTouchMoved());
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    // Movement counts from where the finger went down, including the first 5 points that did not
    // scroll: -200 + 40 = -160.
    EXPECT_FLOAT_EQ(offset(), -160) << "the list sticks to the finger";
    input()->touchEnded(0, {250, 240});
    frames(60);
    EXPECT_TRUE(taps.empty());
    EXPECT_FLOAT_EQ(offset(), -160) << "a finger that stopped does not fling";
    EXPECT_GT(scrolls, 0);
}

TEST_F(TableViewTest, AStillTapReportsTheCellUnderTheFinger) {
    struct Case {
        const char* name;
        float offsetY;
        int row;
        Vec2 wobble;
    };
    for (const Case& c : {Case{"row 3 at the top of the list", -300, 3, {0, 0}},
                          Case{"row 3 with a small wobble", -300, 3, {4, -5}},
                          Case{"row 7 scrolled into sight", -50, 7, {-6, 0}}}) {
        SCOPED_TRACE(c.name);
        taps.clear();
        table->setContentOffset({0, c.offsetY});
        // Worked out after the scroll, since rowCentre() goes through the container's present
        // position: row 7 at offset -50 is at world y 175.
        Vec2 at = rowCentre(c.row);
        input()->touchBegan(0, at);
        ASSERT_NE(table->getTouchedCell(), nullptr);
        EXPECT_EQ(table->getTouchedCell()->getIdx(), c.row);
        input()->touchMoved(0, at + c.wobble);
        input()->touchEnded(0, at + c.wobble);
        EXPECT_EQ(taps, std::vector<int>{c.row});
    }
}

TEST_F(TableViewTest, NoTapWhenTheFingerEndsOffTheCellOrIsCancelledOrCleared) {
    Vec2 at = rowCentre(1);
    // Row 1 covers world y 200 to 250 with its centre at 225. The finger goes from 203 to 197, too
    // short for a drag, yet it ends over row 2.
    input()->touchBegan(0, at + Vec2(0, -22));
    input()->touchEnded(0, at + Vec2(0, -28));  // 6 points, into row 2
    input()->touchBegan(0, at);
    input()->touchCancelled(0, at);
    input()->touchBegan(0, at);
    table->clearTouchedCell();
    input()->touchEnded(0, at);
    EXPECT_TRUE(taps.empty());
}

TEST_F(TableViewTest, ClaimsOnlyTouchesInsideItsShownRectangle) {
    int below = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Claims whatever reaches it. At fixed priority 1 it comes after the table, so `below` counts
    // the touches the table let through.
    l->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        return true;
    };
    input()->addEventListenerWithFixedPriority(l, 1);
    input()->touchBegan(0, {90, 200});
    input()->touchEnded(0, {90, 200});
    EXPECT_EQ(below, 1) << "left of the view";
    input()->touchBegan(0, {250, 310});
    input()->touchEnded(0, {250, 310});
    EXPECT_EQ(below, 2) << "above the view";

    Node* holder = Node::create();
    scene->addChild(holder);
    // The extra reference keeps the table alive between leaving the scene and joining the holder,
    // which then has its own.
    table->retain();
    table->removeFromParentAndCleanup(false);
    holder->addChild(table);
    table->release();
    holder->setVisible(false);
    input()->touchBegan(0, {250, 200});
    input()->touchEnded(0, {250, 200});
    EXPECT_EQ(below, 3) << "inside a hidden parent";
    EXPECT_TRUE(taps.empty());
    holder->setVisible(true);
    input()->touchBegan(0, {250, 200});
    input()->touchEnded(0, {250, 200});
    EXPECT_EQ(below, 3);
    // At offset -300 this point is on the border of rows 1 and 2, so the check is on the number of
    // taps, not the row.
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(TableViewTest, AFlingGlidesOnThenComesToRestInRange) {
    table->setContentOffset({0, -300});
    drag({250, 120}, {250, 180}, 4, 1);  // 15 points a frame, upwards
    float released = offset();
    EXPECT_FLOAT_EQ(released, -240);
    frames(1);
    EXPECT_GT(offset(), released) << "it keeps going after the finger lifts";
    frames(240);
    float rest = offset();
    EXPECT_GT(rest, released + 20);
    EXPECT_GE(rest, table->minContainerOffset().y);
    EXPECT_LE(rest, table->maxContainerOffset().y);
    frames(30);
    EXPECT_FLOAT_EQ(offset(), rest) << "and then it stays";
    EXPECT_FALSE(table->isScrolling());
}

TEST_F(TableViewTest, PulledPastAnEndItSpringsBack) {
    struct Case {
        const char* name;
        float start;
        Vec2 from, to;
        float end;
    };
    // The pulls pass opposite limits by 100 points each, reaching -350 and 50; the absolute
    // difference below lets one check serve both.
    for (const Case& c : {Case{"past the top", -300, {250, 250}, {250, 150}, -300},
                          Case{"past the bottom", 0, {250, 150}, {250, 250}, 0}}) {
        SCOPED_TRACE(c.name);
        table->setContentOffset({0, c.start});
        input()->touchBegan(0, c.from);
        input()->touchMoved(0, c.to);
        // Half of the 100 points past the end.
        EXPECT_FLOAT_EQ(std::fabs(offset() - c.end), 50);
        input()->touchEnded(0, c.to);
        frames(90);
        EXPECT_FLOAT_EQ(offset(), c.end);
        EXPECT_FALSE(table->isScrolling());
    }
}

TEST_F(TableViewTest, AnimatedScrollArrivesAfterItsDuration) {
    // Half a second is 30 frames at 60 a second: 15 frames land midway, and 31 in all are past the
    // end.
    table->setContentOffsetInDuration({0, 0}, 0.5f);
    EXPECT_TRUE(table->isScrolling());
    frames(15);
    EXPECT_GT(offset(), -300);
    EXPECT_LT(offset(), 0);
    frames(16);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FALSE(table->isScrolling());
    EXPECT_EQ(cellsInSight(), (std::vector<int>{6, 7, 8, 9}));
    table->setContentOffsetInDuration({0, -5000}, 0.25f);
    frames(16);
    EXPECT_FLOAT_EQ(offset(), -300) << "the target is kept within the limits";
}

TEST_F(TableViewTest, AFingerCatchesAnAnimatedScroll) {
    table->setContentOffsetInDuration({0, 0}, 1.0f);
    frames(20);
    float caught = offset();
    // A finger set down without moving must stop the animation; otherwise the 60 frames that
    // follow would carry the list on to 0.
    input()->touchBegan(0, {250, 200});
    frames(60);
    EXPECT_FLOAT_EQ(offset(), caught);
    input()->touchEnded(0, {250, 200});
}

TEST_F(TableViewTest, DragsInTheTablesOwnScale) {
    table->setScale(2);  // 600x400 on screen
    input()->touchBegan(0, {300, 300});
    input()->touchMoved(0, {300, 340});
    input()->touchEnded(0, {300, 340});
    EXPECT_FLOAT_EQ(offset(), -280) << "40 screen points are 20 of the table's";
}

TEST_F(TableViewTest, DrawsOnlyInsideItsRectangle) {
    table->setScale(1.5f);
    table->getContainer()->addChild(Node::create());
    auto& rec = record();
    ASSERT_EQ(rec.clips.size(), 1u);
    // The clip is in screen units: 300x200 scaled by 1.5 from the same corner.
    EXPECT_EQ(rec.clips[0], Rect(100, 100, 450, 300));
    EXPECT_TRUE(rec.stack.empty()) << "the clip is popped again";
}

}  // namespace

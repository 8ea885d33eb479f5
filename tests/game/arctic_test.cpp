/*
 * Plays the arctic hall by dragging foods to animals and checks the bars, the steps and what is
 * drawn. Most tests follow one path: wait for the first wish, read the animal and the food from
 * the bubble, feed a piece, then look at the bar and the hall's step. A right food moves the step
 * from wish to wait, and the next wish needs a few seconds to come up, so the waits between
 * feedings matter. The last test uses none of the hall's helpers: it starts at the logo and finds
 * its way by touches.
 */
#include "ArcticFixture.h"
#include "views/StepEndView.h"

using namespace gametest;

namespace {

// The node's own content size carried into world space, so nodes under different parents can be
// compared. Children that stick out past that size are not counted.
Rect box(Node* n) {
    return n->getNodeToWorldTransform().apply(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
}

TEST_F(Arctic, TheKeeperAndHisBubbleCoverNeitherAnimalsNorTrayAndEachBarShowsItsAnimal) {
    seconds(3.0);  // the keeper is in, his bubble fully grown
    DuiHuaView* hello = nullptr;
    // The cast is stored on each pass, so after a loop without a match the pointer is null and the
    // assert below stops the test.
    for (Node* c : hall->getChildren())
        if ((hello = dynamic_cast<BeiJiDuiHuaView*>(c))) break;
    ASSERT_NE(hello, nullptr);
    shot("arctic-hello");
    // The tray and three animals against the keeper and his bubble: eight pairs of boxes, none of
    // which may overlap.
    std::vector<Node*> covered = {ui("tuopan")};
    for (int t = 1; t <= 3; ++t) covered.push_back(animalNode(t));
    for (const char* name : {"ren", "duihua"}) {
        Node* n = hello->getUINode()->getChildByName(name);
        ASSERT_NE(n, nullptr);
        for (Node* c : covered) EXPECT_FALSE(box(n).intersectsRect(box(c))) << name << " covers " << c->getName();
    }
    for (int t = 1; t <= 3; ++t) {
        auto* face = dynamic_cast<Sprite*>(ui(BeiJiGuanView::animal(t)->bar)->getChildByName("lian"));
        ASSERT_NE(face, nullptr);
        auto* body = dynamic_cast<Sprite*>(animalNode(t)->getChildByName("shenti"));
        ASSERT_NE(body, nullptr);
        // Bar and animal are matched by picture file, so a bar wired to the wrong animal fails
        // even though its face is drawn.
        EXPECT_EQ(face->getPicturePath(), body->getPicturePath());
        EXPECT_TRUE(face->isVisible());
    }
}

TEST_F(Arctic, HallIsBuiltAsLaidOut) {
    for (const char* n : {"shiwu", "xiangfa", "qie", "beijixiong", "huli", "jindu_qie", "jindu_beijixiong", "jindu_beijihu"})
        ASSERT_NE(ui(n), nullptr) << n;
    EXPECT_EQ(ui("shiwu")->getChildrenCount(), 6u);
    for (Node* b : ui("xiangfa")->getChildren()) EXPECT_FALSE(b->isVisible());
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(bar(t), 0);
    ASSERT_EQ(hall->getWishes().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        // The wishes go round the animals in order: indices 0, 1, 2 give animals 1, 2, 3 and index
        // 3 gives 1 again, so each animal has three of the nine.
        EXPECT_EQ(hall->getWishes()[i].animal, static_cast<int>(i % 3) + 1);
        // The food is only held to its range, 1 to 6, one number for each of the six groups
        // counted in the tray.
        EXPECT_GE(hall->getWishes()[i].food, 1);
        EXPECT_LE(hall->getWishes()[i].food, 6);
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(Arctic, OnlyTheWishingAnimalIsFedAndTheFeedingPointDecides) {
    toFirstWish();
    const int who = wishBubble()->getTag(), food = wishedFood();
    // The next animal round the ring, never the same one: 1 gives 2, and 3 gives 1.
    const int other = who % 3 + 1;
    feed(pieceOf(food), mouthOf(other));
    EXPECT_EQ(bar(other), 0);
    EXPECT_EQ(bar(who), 0);
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_WISH);
    // The finger just inside the animal's left edge puts the food's front
    // (up and left of the finger) outside it: nothing is eaten.
    Rect body;
    // The first part's box replaces the default Rect instead of being joined to it; otherwise that
    // empty box would be part of the union and could move the left edge used below.
    bool first = true;
    for (Node* part : animalNode(who)->getChildren()) {
        Rect r = part->getNodeToWorldTransform().apply(Rect(0, 0, part->getContentSize().width, part->getContentSize().height));
        body = first ? r : body.unionWithRect(r);
        first = false;
    }
    feed(pieceOf(food), Vec2(body.getMinX() + 4, body.getMidY() - 30), /*byFinger=*/true);
    EXPECT_EQ(bar(who), 0);
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_WISH);
    // The same food on the same animal now counts, so the two refusals above came from who was fed
    // and from where the food's point was.
    feed(pieceOf(food), mouthOf(who));
    EXPECT_NEAR(bar(who), 33.3f, 1e-3);
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_WAIT);
}

TEST_F(Arctic, WrongFoodFrownsForAMomentAndChangesNothing) {
    toFirstWish();
    const int who = wishBubble()->getTag(), food = wishedFood();
    // The next food number, wrapping after the sixth: 5 gives 6 and 6 gives 1, so it always
    // differs from the wished one.
    const int wrong = food % 6 + 1;
    Node* piece = pieceOf(wrong);
    Node* face = animalNode(who)->getChildByName("tongku");
    Node* smile = animalNode(who)->getChildByName("zui");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(smile, nullptr);
    EXPECT_FALSE(face->isVisible()) << "waiting animals smile";
    feed(piece, mouthOf(who));  // 0.4 s pass after the drop
    shot("arctic-wrong-food");
    EXPECT_TRUE(face->isVisible()) << "a wrong food gets the pained face";
    EXPECT_FALSE(smile->isVisible());
    // This wait is added to the time that has already passed since the drop, so it ends after the
    // pained face is due to go.
    seconds(BeiJiGuanView::kPainedSeconds);
    EXPECT_FALSE(face->isVisible()) << "then back to waiting";
    EXPECT_TRUE(smile->isVisible());
    EXPECT_EQ(bar(who), 0);
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_WISH);
    EXPECT_TRUE(wishBubble() != nullptr && wishBubble()->getTag() == who);
    // An eaten piece is left at opacity 0, so full opacity shows that the refused one was not used
    // up.
    EXPECT_EQ(piece->getOpacity(), 255);
    EXPECT_TRUE(piece->isVisible()) << "back in the tray";
    // Being last in the list, the unhappy sound was also not followed by another effect when the
    // smile came back.
    EXPECT_EQ(effectsPlayed().back(), BeiJiGuanView::animal(who)->unhappySound);
}

TEST_F(Arctic, NineRightFoodsFillEveryBarThenSuccessAndStars) {
    toFirstWish();
    std::map<int, int> fed;
    for (int wish = 0; wish < 9; ++wish) {
        ASSERT_EQ(hall->getStep(), BEIJI_STEP_WISH) << "wish " << wish;
        const int who = wishBubble()->getTag();
        Node* piece = pieceOf(wishedFood());
        ASSERT_NE(piece, nullptr) << "a group is never empty on release";
        feed(piece, mouthOf(who));
        ++fed[who];
        // A new entry in the map starts at 0, so the bar is expected at 33.3, 66.6 and then 99.9
        // for each animal.
        EXPECT_NEAR(bar(who), 33.3f * fed[who], 1e-3);
        if (fed[who] == 2) {
            EXPECT_NEAR(bar(who), 66.6f, 1e-3);
        }
        // Long enough for the next wish to appear, which the assert at the top of the loop relies
        // on; after the ninth feeding it leads to the done step instead.
        seconds(4.5);
    }
    // Three portions of 33.3 make a full bar 99.9, not 100.
    for (int t = 1; t <= 3; ++t) EXPECT_NEAR(bar(t), 99.9f, 1e-3);
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_DONE);
    bool success = false, stars = false;
    for (Node* c : hall->getChildren()) {
        success = success || dynamic_cast<SuccessDuiHuaView*>(c);
        stars = stars || dynamic_cast<StepEndView*>(c);
    }
    EXPECT_TRUE(success);
    EXPECT_TRUE(stars);
    seconds(1.0);
    shot("arctic-done");
    // The card leaves the celebrating animals in sight.
    for (Node* c : hall->getChildren()) {
        auto* panel = dynamic_cast<SuccessDuiHuaView*>(c);
        if (!panel) continue;
        for (Node* card : panel->getUINode()->getChildren())
            for (int t = 1; t <= 3; ++t)
                EXPECT_FALSE(box(card).intersectsRect(box(animalNode(t)))) << BeiJiGuanView::animal(t)->node;
    }
    tap({512, 100});
    seconds(1.0);
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_DONE) << "the panel closes without a new step";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Arctic, AnEatenOutGroupPopsBackOnRelease) {
    toFirstWish();
    const int who = wishBubble()->getTag(), food = wishedFood();
    Node* group = nullptr;
    for (Node* g : ui("shiwu")->getChildren())
        if (g->getTag() == food) group = g;
    ASSERT_NE(group, nullptr);
    // All but one piece of the group are already eaten.
    Node* last = group->getChildren().back();
    for (Node* p : group->getChildren())
        if (p != last) p->setOpacity(0);
    feed(last, mouthOf(who));
    for (Node* p : group->getChildren()) EXPECT_EQ(p->getOpacity(), 255);
    seconds(0.5);
    // Opacity is back by the time feed() returns, but the scale is checked only after a further
    // half second, when the pop has ended.
    for (Node* p : group->getChildren()) EXPECT_EQ(p->getScaleX(), 1.0f);
}

}  // namespace

#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "app/MapView.h"

namespace {

// The whole way from launch into the arctic hall and through it, by touches
// alone, reading the scene as a player reads the screen.
class FirstPlay : public GameFixture {
protected:
    template <class V>
    V* waitFor(double limit) {
        // The limit is in seconds at 60 frames each, so 3 allows 180 frames. The view is checked
        // before each frame, so a view already there costs no time.
        for (int f = 0; f < limit * 60; ++f) {
            if (auto* v = dynamic_cast<V*>(mainView())) return v;
            frames(1);
        }
        return nullptr;
    }
    static Node* named(Node* root, const char* name) {
        if (!root) return nullptr;
        for (Node* c : root->getChildren()) {
            if (c->getName() == name) return c;
            if (Node* deeper = named(c, name)) return deeper;
        }
        return nullptr;
    }
};

TEST_F(FirstPlay, FromLaunchThroughTheZooToAFedArcticHall) {
    EXPECT_EQ(mainViewClass(), "LogoView");
    shot("1-logo");
    HomeView* home = waitFor<HomeView>(3);
    ASSERT_NE(home, nullptr);
    seconds(4.5);  // the cover is gone and the opening has played
    shot("2-home");
    tap(centreOf(home->getUINode()->getChildByName("start")));
    DuiBaiView* hello = waitFor<DuiBaiView>(4);
    ASSERT_NE(hello, nullptr);
    seconds(2.0);
    shot("3-hello");
    tap(centreOf(hello->getUINode()->getChildByTag(1)));
    MapView* map = waitFor<MapView>(4);
    ASSERT_NE(map, nullptr);
    seconds(2.0);
    shot("4-map");
    Node* igloo = nullptr;
    // Several map nodes may share the name "level"; the tag picks out the arctic one.
    for (Node* c : map->getUINode()->getChildren())
        if (c->getName() == "level" && c->getTag() == 5) igloo = c;
    ASSERT_NE(igloo, nullptr);
    tap(centreOf(igloo));
    auto* hall = waitFor<BeiJiGuanView>(5);
    ASSERT_NE(hall, nullptr);
    seconds(2.5);
    shot("5-arctic-hello");
    DuiHuaView* talk = nullptr;
    for (Node* c : hall->getChildren())
        if ((talk = dynamic_cast<BeiJiDuiHuaView*>(c))) break;
    ASSERT_NE(talk, nullptr);
    seconds(1.0);
    tap(centreOf(talk->getUINode()->getChildByTag(1)));
    seconds(5.5);
    ASSERT_EQ(hall->getStep(), BEIJI_STEP_WISH);
    shot("6-arctic-wish");
    Node* ui = hall->getUINode();
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    for (int wish = 0; wish < 9; ++wish) {
        Node* bubble = nullptr;
        for (Node* b : ui->getChildByName("xiangfa")->getChildren())
            if (b->isVisible()) bubble = b;
        ASSERT_NE(bubble, nullptr) << "wish " << wish;
        // The bubble's tag names the animal, and the tag of its first child names the food.
        const int food = bubble->getChildren().front()->getTag();
        Node* animal = ui->getChildByName(BeiJiGuanView::animal(bubble->getTag())->node);
        Node* piece = nullptr;
        for (Node* g : ui->getChildByName("shiwu")->getChildren())
            if (g->getTag() == food)
                for (Node* p : g->getChildren())
                    if (p->getOpacity() == 255) piece = p;
        ASSERT_NE(piece, nullptr);
        Node* body = nullptr;
        // The widest part that can be seen is taken as the body, so its centre is a broad target
        // for the food.
        for (Node* part : animal->getChildren())
            if (part->isVisible() && part->getOpacity() && (!body || part->getContentSize().width > body->getContentSize().width))
                body = part;
        const Vec2 from = centreOf(piece), target = centreOf(body);
        e->touchBegan(0, from);
        seconds(0.5);
        Sprite* ghost = hall->getDropingView();
        ASSERT_NE(ghost, nullptr);
        // The feeding point lies 0.3 of the picture's width left of the finger and 0.3 of its
        // height above it. With a picture 100 by 100 on screen, the finger must stop 30 to the
        // right of the target and 30 below it.
        const Vec2 to = target - Vec2(-0.3f * ghost->getContentSize().width * ghost->getScaleX(),
                                      0.3f * ghost->getContentSize().height * ghost->getScaleY());
        // Thirty small moves, one per frame, take half a second; the float divisor keeps the
        // fraction from rounding down to 0 until the last step.
        for (int i = 1; i <= 30; ++i) {
            e->touchMoved(0, from + (to - from) * (i / 30.0f));
            frames(1);
        }
        if (wish == 0) shot("7-arctic-feeding");
        e->touchEnded(0, to);
        seconds(wish == 8 ? 5.0 : 4.7);
    }
    EXPECT_EQ(hall->getStep(), BEIJI_STEP_DONE);
    bool success = false;
    for (Node* c : hall->getChildren()) success = success || dynamic_cast<SuccessDuiHuaView*>(c);
    EXPECT_TRUE(success);
    shot("8-arctic-done");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

}  // namespace

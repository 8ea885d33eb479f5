/*
 * Covers the rules of the panda's meal: one mouthful at a time, a course ending on release, juice
 * matching its tap, bubbles popping once and decorations fitting one spot. Each test sets the
 * panda's step directly, then plays that course by touch, going into the soda or cake view where
 * the course has one. These views are children of the panda view and send it on to the next step
 * when they finish. The opacity of a piece, spot or face records its state, so most checks read
 * that.
 */
#include "RareFixture.h"
#include "halls/zhenxi/ZhenXiXiongMaoDanGaoView.h"
#include "halls/zhenxi/ZhenXiXiongMaoQiShuiView.h"
#include "state/DataManager.h"

using namespace gametest;

namespace {

// The panda's meal, past the keeper's greeting. Each test jumps straight to
// the course it is about; the play from launch eats them all by touch.
class RarePanda : public RareHall {
protected:
    void SetUp() override {
        RareHall::SetUp();
        panda = choose<ZhenXiXiongMaoView>(hall, "xiongmao");
        ASSERT_NE(panda, nullptr);
        ASSERT_TRUE(closeKeeper(panda));
        ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_ZHUZI_TAP);
        face = part(panda, "xiongmao/face");
    }
    // A whole drag, release included, so when it returns the piece has been either eaten or sent
    // back.
    void feed(Node* piece) { drag(panda, ZhenXiXiongMaoView::kMouthPoint, piece, face); }
    // Eaten pieces are still examined through these pointers afterwards, so the list is taken
    // once, before feeding starts.
    std::vector<Node*> bamboo() {
        const auto& c = part(panda, "zhuozi/zhuzi")->getChildren();
        return {c.begin(), c.end()};
    }
    ZhenXiXiongMaoView* panda = nullptr;
    Node* face = nullptr;
};

TEST_F(RarePanda, ASecondBambooPieceWhileTheFirstIsChewedFliesBackToTheTable) {
    panda->changeStep(XIONGMAO_STEP_ZHUZI_EAT);
    const std::vector<Node*> pieces = bamboo();
    ASSERT_GE(pieces.size(), 2u);
    for (Node* p : pieces) EXPECT_TRUE(p->isVisible());
    feed(pieces[0]);
    EXPECT_EQ(pieces[0]->getOpacity(), NODE_GONE);
    // The face's opacity is the busy flag: NODE_CHOSEN while chewing, and NODE_ACTIVE again when
    // the next piece may be taken.
    EXPECT_EQ(face->getOpacity(), NODE_CHOSEN) << "busy chewing";
    feed(pieces[1]);
    EXPECT_EQ(pieces[1]->getOpacity(), NODE_ACTIVE);
    EXPECT_TRUE(pieces[1]->isVisible()) << "back on the table";
    // Still one chewing sound, so the refused piece was not even partly eaten.
    EXPECT_EQ(countOf(effectsPlayed(), "ert_4/chizhuzi.mp3"), 1);
    seconds(3.2);  // chewed, and the happy dance is over
    EXPECT_EQ(face->getOpacity(), NODE_ACTIVE);
    feed(pieces[1]);
    EXPECT_EQ(pieces[1]->getOpacity(), NODE_GONE);
    // The last piece would end the course, so this also needs more than two pieces on the table.
    EXPECT_EQ(panda->getStep(), XIONGMAO_STEP_ZHUZI_EAT);
}

TEST_F(RarePanda, TheBambooCourseEndsOnTheReleaseAfterTheLastPieceNotDuringTheDrag) {
    panda->changeStep(XIONGMAO_STEP_ZHUZI_EAT);
    const std::vector<Node*> pieces = bamboo();
    // Feeds all but the last piece: with three pieces, i takes 0 and 1. Writing i + 1 < size()
    // also avoids the unsigned wrap of size() - 1 on an empty list.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        feed(pieces[i]);
        seconds(3.2);
    }
    // The last piece is dragged by hand, not through feed(), because the state has to be read
    // between the bite and the release.
    Finger f = finger(panda, ZhenXiXiongMaoView::kMouthPoint);
    f.down(centreOf(pieces.back()));
    f.work(centreOf(face), 6);
    EXPECT_EQ(pieces.back()->getOpacity(), NODE_GONE) << "eaten while still held";
    EXPECT_EQ(panda->getStep(), XIONGMAO_STEP_ZHUZI_EAT);
    f.up();
    EXPECT_EQ(panda->getStep(), XIONGMAO_STEP_QISHUI_TAP);
}

class RareJuice : public RarePanda, public ::testing::WithParamInterface<int> {};

TEST_P(RareJuice, TheDrinkIsTheJuiceOfTheTapTapped) {
    const int tapTag = GetParam();
    panda->changeStep(XIONGMAO_STEP_QISHUI_TAP);
    tap(centreOf(part(panda, "zhuozi/qishui")));
    auto* soda = childView<ZhenXiXiongMaoQiShuiView>(panda);
    ASSERT_NE(soda, nullptr);
    seconds(2.2);
    Node* place = nullptr;
    for (Node* p : part(soda, "beizi")->getChildren())
        if (p->getTag() == tapTag) place = p;
    ASSERT_NE(place, nullptr);
    // The glass is moved by its button and let go over the place whose tag equals the tap's.
    Finger cup = finger(soda, {0, 0});
    cup.down(centreOf(part(soda, "beizi_btn")));
    cup.moveFinger(centreOf(place));
    cup.up();
    ASSERT_EQ(soda->getStep(), QISHUI_STEP_TAP);
    Node* mine = nullptr;
    Node* other = nullptr;
    // The conditional picks which pointer is assigned, so the matching tap lands in mine and the
    // last of the others in other.
    for (Node* t : part(soda, "kaiguan")->getChildren()) (t->getTag() == tapTag ? mine : other) = t;
    tap(centreOf(other));
    EXPECT_EQ(soda->getStep(), QISHUI_STEP_TAP) << "a tap with no glass under it pours nothing";
    tap(centreOf(mine));
    // The tapped tag is stored in DataManager at once, and the panda's table later shows the juice
    // by that number.
    EXPECT_EQ(DataManager::getInstance()->getGuoZhiNum(), tapTag);
    seconds(3.0);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_DRINK);
    // Tap 2, for instance, must give ert_gzhi2.png, both in the glass on the table and in the one
    // the panda holds.
    const std::string juice = "ert_4/ert_xiongmao/fangda/ert_gzhi" + std::to_string(tapTag) + ".png";
    for (const char* glass : {"zhuozi/qishui/guozhi", "xiongmao/qishui/guozhi"})
        EXPECT_EQ(dynamic_cast<Sprite*>(part(panda, glass))->getPicturePath(), juice) << glass;
    EXPECT_TRUE(part(panda, "zhuozi/qishui/guozhi")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Taps, RareJuice, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& row) { return "tap" + std::to_string(row.param); });

TEST_F(RarePanda, EachBubblePopsOnceAndTheLastOneMovesTheMealOn) {
    panda->changeStep(XIONGMAO_STEP_DUZI);
    tap(centreOf(part(panda, "xiongmao/duzi")));
    EXPECT_EQ(panda->getStep(), XIONGMAO_STEP_BURP);
    const std::vector<Node*> bubbles(part(panda, "paopao")->getChildren().begin(),
                                     part(panda, "paopao")->getChildren().end());
    // Made during the burp step, so this tap has to be ignored.
    tap(centreOf(bubbles.front()));
    EXPECT_TRUE(bubbles.front()->isVisible()) << "not poppable while they float out";
    seconds(3.2);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_BUBBLES);
    for (Node* b : bubbles) EXPECT_TRUE(b->isVisible());
    // The spot is saved while the bubble is still there; the second tap then hits the same place
    // after the pop and must add no sound.
    const Vec2 first = centreOf(bubbles.front());
    tap(first);
    tap(first);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_4/paopaopo.mp3"), 1);
    // Starts after the bubble already popped and stops before the last: with five bubbles, i runs
    // over 1, 2 and 3.
    for (std::size_t i = 1; i + 1 < bubbles.size(); ++i) tap(centreOf(bubbles[i]));
    EXPECT_EQ(panda->getStep(), XIONGMAO_STEP_BUBBLES);
    tap(centreOf(bubbles.back()));
    EXPECT_EQ(panda->getStep(), XIONGMAO_STEP_DANGAO_TAP);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_4/paopaopo.mp3"), static_cast<int>(bubbles.size()));
}

TEST_F(RarePanda, ADecorationGoesOnlyOnItsOwnSpot) {
    panda->changeStep(XIONGMAO_STEP_DANGAO_TAP);
    tap(centreOf(part(panda, "zhuozi/dangao")));
    auto* cake = childView<ZhenXiXiongMaoDanGaoView>(panda);
    ASSERT_NE(cake, nullptr);
    seconds(0.8);
    Node* decoration = part(cake, "tool")->getChildren().front();
    Node* own = nullptr;
    Node* wrong = nullptr;
    // Spots pair with decorations by tag; wrong ends up as the last spot with a different tag.
    for (Node* s : part(cake, "zhuzi")->getChildren()) (s->getTag() == decoration->getTag() ? own : wrong) = s;
    // The wrong spot is tried first, since the decoration must come back and be free to drag again
    // for the second attempt.
    drag(cake, ZhenXiXiongMaoView::kMouthPoint, decoration, wrong);
    EXPECT_EQ(wrong->getOpacity(), NODE_HIDDEN);
    EXPECT_EQ(decoration->getOpacity(), NODE_ACTIVE);
    drag(cake, ZhenXiXiongMaoView::kMouthPoint, decoration, own);
    EXPECT_EQ(own->getOpacity(), NODE_ACTIVE);
    EXPECT_EQ(decoration->getOpacity(), NODE_GONE);
    EXPECT_EQ(panda->getStep(), DANGAO_STEP_DECORATE) << "the others are still to go on";
}

}  // namespace

// The whole way from launch into the rare-animal hall and through each care
// to its well-done panel and stars, by touches alone, reading the scene as a
// player reads the screen.
#include "FromLaunch.h"
#include "RareFixture.h"
#include "fx/ParManager.h"
#include "halls/zhenxi/ZhenXiXiongMaoDanGaoView.h"
#include "halls/zhenxi/ZhenXiXiongMaoMiaoCuiJiaoView.h"
#include "halls/zhenxi/ZhenXiXiongMaoQiShuiView.h"
#include "halls/zhenxi/ZhenXiXiongMaoZhuZiView.h"

using namespace gametest;

namespace {

// Starts from the launched app with RarePlayer's helpers for moving around. Unlike the tests that
// jump to a step, these reach each step by finishing the one before, so a failed step assertion
// points to the stage that stalled.
class RarePlay : public FromLaunch<RarePlayer> {
protected:
    void SetUp() override {
        FromLaunch::SetUp();
        hall = walkIntoHall<ZhenXiGuanView>(4);
        ASSERT_NE(hall, nullptr);
    }
    // Back in the hall after the well-done panel, the animal done with.
    void expectBackInTheHall(const char* animal) {
        // Call this after the panel has been closed. The wait lets the care view leave the hall,
        // so pointers into that view must not be used afterwards.
        seconds(1.5);
        EXPECT_EQ(hall->getStep(), ZHENXI_STEP_CHOOSE);
        // NODE_CHOSEN on the animal is how the hall marks it as already cared for.
        EXPECT_EQ(part(hall, animal)->getOpacity(), NODE_CHOSEN);
        int cares = 0;
        // Care views are recognised as StepMachine children; the sum must be 0, so none is left
        // over the hall.
        for (Node* n : hall->getChildren()) cares += dynamic_cast<StepMachine*>(n) != nullptr;
        EXPECT_EQ(cares, 0);
        EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
    }
    static bool hasStars(Node* care) { return childView<StepEndView>(care) != nullptr; }
    ZhenXiGuanView* hall = nullptr;
};

// Runs bamboo, soda, burp, cake and snack in turn. A course is opened by tapping its item on the
// table, and its working view, where there is one, closes by itself and hands the step back to the
// panda.
TEST_F(RarePlay, FromLaunchThePandaEatsAllFourCourses) {
    shot("rare-1-hall");
    auto* panda = choose<ZhenXiXiongMaoView>(hall, "xiongmao");
    ASSERT_NE(panda, nullptr);
    ASSERT_NE(waitForChild<ZhenXiDuiHuaView>(panda, 2.0), nullptr);
    seconds(1.0);
    shot("rare-panda-1-hello");
    ASSERT_TRUE(closeKeeper(panda));
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_ZHUZI_TAP);
    shot("rare-panda-2-table");

    // Bamboo: cut the three stalks, lay the shoots on the plate.
    tap(centreOf(part(panda, "zhuozi/zhuzi")));
    auto* kitchen = childView<ZhenXiXiongMaoZhuZiView>(panda);
    ASSERT_NE(kitchen, nullptr);
    // The kitchen needs time to come in before the knife can be used.
    seconds(1.8);
    shot("rare-panda-3-kitchen");
    // The knife is picked up anew for each stalk, because a cut is finished by letting go.
    for (Node* stalk : part(kitchen, "zhuzi")->getChildren()) {
        Finger f = finger(kitchen, ZhenXiXiongMaoZhuZiView::kCutPoint);
        f.down(centreOf(part(kitchen, "dao")));
        f.work(centreOf(stalk->getChildren().front()), 10);
        // One picture is enough, so only the stalk tagged 1 takes it, with the knife still held.
        if (stalk->getTag() == 1) shot("rare-panda-4-cut");
        f.up();
        seconds(0.6);
    }
    seconds(1.0);
    // The shoots come only once the last stalk is cut, which makes this the proof that no stalk
    // was missed.
    ASSERT_EQ(kitchen->getStep(), ZHUZI_STEP_SHOOTS);
    shot("rare-panda-5-shoots");
    for (Node* shoot : part(kitchen, "zhusun")->getChildren()) {
        Finger f = finger(kitchen, {0, 0});
        f.down(centreOf(shoot));
        f.moveFinger(centreOf(part(kitchen, "panzi")));
        f.up();
    }
    seconds(1.2);
    // The kitchen has left the panda by now, so kitchen must not be used from here on.
    ASSERT_EQ(childView<ZhenXiXiongMaoZhuZiView>(panda), nullptr);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_ZHUZI_EAT);
    seconds(1.0);
    shot("rare-panda-6-bamboo");
    Node* face = part(panda, "xiongmao/face");
    // Walks the live child list, which works only as long as eaten pieces stay in the tree as
    // children.
    for (Node* piece : part(panda, "zhuozi/zhuzi")->getChildren()) {
        Finger f = finger(panda, ZhenXiXiongMaoView::kMouthPoint);
        f.down(centreOf(piece));
        f.work(centreOf(face), 12);
        f.up();
        if (piece->getTag() == 1) shot("rare-panda-7-chew");
        // Without this wait the next piece would reach a busy mouth and fly back to the table, and
        // the course would end one piece short.
        seconds(3.2);  // it chews, then dances
    }
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_QISHUI_TAP);

    // Soda: the glass under the strawberry tap, a tap on it, then drink.
    tap(centreOf(part(panda, "zhuozi/qishui")));
    auto* soda = childView<ZhenXiXiongMaoQiShuiView>(panda);
    ASSERT_NE(soda, nullptr);
    seconds(2.2);
    shot("rare-panda-8-fountain");
    Node* place = nullptr;
    for (Node* p : part(soda, "beizi")->getChildren())
        if (p->getTag() == 2) place = p;
    // The finger holds the glass's button with no offset and carries it to the place tagged 2.
    Finger cup = finger(soda, {0, 0});
    cup.down(centreOf(part(soda, "beizi_btn")));
    cup.moveFinger(centreOf(place));
    cup.up();
    ASSERT_EQ(soda->getStep(), QISHUI_STEP_TAP);
    Node* strawberry = nullptr;
    // The tap is found through the place's own tag, because a tap with no glass beneath it pours
    // nothing.
    for (Node* t : part(soda, "kaiguan")->getChildren())
        if (t->getTag() == place->getTag()) strawberry = t;
    tap(centreOf(strawberry));
    seconds(1.0);
    shot("rare-panda-9-pour");
    // Together with the second before the picture this gives 3 seconds, enough for the pouring to
    // finish and the panda to move to drinking.
    seconds(2.0);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_DRINK);
    drag(panda, ZhenXiXiongMaoView::kMouthPoint, part(panda, "zhuozi/qishui"), face);
    seconds(0.5);
    shot("rare-panda-10-drink");
    // Half a second for the picture and two more let the panda finish the glass before its tummy
    // can be tapped.
    seconds(2.0);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_DUZI);

    // The burp: tap the tummy, pop every bubble.
    tap(centreOf(part(panda, "xiongmao/duzi")));
    // Bubbles cannot be popped while they float out, so the taps wait until that is over.
    seconds(3.2);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_BUBBLES);
    shot("rare-panda-11-bubbles");
    // The bubbles are tapped in child order, and the last pop is what opens the cake course.
    for (Node* b : part(panda, "paopao")->getChildren()) tap(centreOf(b));
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_DANGAO_TAP);

    // Cake: every decoration on its own spot, then the cake to the panda.
    tap(centreOf(part(panda, "zhuozi/dangao")));
    auto* cake = childView<ZhenXiXiongMaoDanGaoView>(panda);
    ASSERT_NE(cake, nullptr);
    seconds(0.8);
    shot("rare-panda-12-cake");
    // A decoration stays only on the spot with its own tag. Dropped on another, it would go back
    // to the tray and the cake would never be finished.
    for (Node* d : part(cake, "tool")->getChildren()) {
        Node* spot = nullptr;
        for (Node* s : part(cake, "zhuzi")->getChildren())
            if (s->getTag() == d->getTag()) spot = s;
        drag(cake, ZhenXiXiongMaoView::kMouthPoint, d, spot);
    }
    // The last decoration ends the cake view without a further touch, so only time is needed here.
    seconds(1.0);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_DANGAO_EAT);
    // Takes hold of the cake itself, a child of the table item that was tapped to open the course.
    drag(panda, ZhenXiXiongMaoView::kMouthPoint, part(panda, "zhuozi/dangao/dangao"), face);
    seconds(1.2);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_SNACK_TAP);

    // Snack: the bowl into the pot, the switch, then every piece eaten.
    tap(centreOf(part(panda, "zhuozi/miaocuijiao")));
    auto* pot = childView<ZhenXiXiongMaoMiaoCuiJiaoView>(panda);
    ASSERT_NE(pot, nullptr);
    seconds(2.0);
    // Carries the bowl to the pot. The pouring then has 1.7 seconds in all, split so that the
    // picture shows it midway, before the switch may be tapped.
    drag(pot, ZhenXiXiongMaoView::kMouthPoint, part(pot, "wan"), part(pot, "guo"));
    seconds(0.5);
    shot("rare-panda-13-pour-snack");
    seconds(1.2);
    ASSERT_EQ(pot->getStep(), SNACK_STEP_SWITCH);
    tap(centreOf(part(pot, "guo/kaiguan")));
    seconds(1.5);
    shot("rare-panda-14-cook");
    // With the 1.5 seconds before the picture, cooking and the way back to the panda get 3.8
    // seconds.
    seconds(2.3);
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_SNACK_EAT);
    for (Node* piece : part(panda, "zhuozi/miaocuijiao")->getChildren()) {
        drag(panda, ZhenXiXiongMaoView::kMouthPoint, piece, face);
        // The same rule as for the bamboo: a piece offered too early is refused.
        seconds(3.2);
    }
    ASSERT_EQ(panda->getStep(), XIONGMAO_STEP_DONE);
    EXPECT_TRUE(hasStars(panda));
    EXPECT_EQ(countOf(effectsPlayed(), "ert_4/xiongmaoshengli.mp3"), 1);
    shot("rare-panda-15-done");
    // Closing the panel starts the way back to the hall, so this is the last use of panda.
    ASSERT_TRUE(closePanel(panda));
    expectBackInTheHall("xiongmao");
}

// Plays like a person with good eyes: in each round it dresses for the group about to arrive, then
// catches one bug if any is in reach. The scene is searched anew in each round, because groups
// move, bugs vanish and the worn colour changes.
TEST_F(RarePlay, FromLaunchTheChameleonCatchesTenBugsByMatchingColours) {
    auto* hunt = choose<ZhenXiBianSeLongView>(hall, "bianselong");
    ASSERT_NE(hunt, nullptr);
    seconds(1.0);
    ASSERT_TRUE(closeKeeper(hunt));
    auto* countdown = waitForChild<DaoJiShiView>(hunt, 1.0);
    ASSERT_NE(countdown, nullptr);
    shot("rare-chameleon-1-go");
    tap(centreOf(countdown->getUINode()->getChildByTag(4)));
    seconds(3.2);
    ASSERT_EQ(hunt->getStep(), BIANSELONG_STEP_PLAY);
    Node* tail = part(hunt, "bianselong/weiba");
    auto* tray = childView<ZhenXiBianSeLongToolView>(hunt);
    ASSERT_NE(tray, nullptr);
    int swatchTaps = 0;
    bool shotOne = false;
    // A round runs 0.3 seconds or more, so 400 rounds cover at least 120 seconds, well past the
    // 40-second clock. The cap therefore matters only if the hunt never leaves play.
    for (int tries = 0; hunt->getStep() == BIANSELONG_STEP_PLAY && tries < 400; ++tries) {
        const float tailX = ParManager::worldPositionOf(tail).x;
        // The next group to reach the chameleon: wear its colour.
        Node* next = nullptr;
        // Picks the smallest x still right of the tail. With the tail at 300 and groups at 250,
        // 700 and 1200, the first has already passed and the one at 700 is next. The result stays
        // null once the last group is through.
        for (Node* g : bgPart(hunt, "chongzi")->getChildren()) {
            const float x = ParManager::worldPositionOf(g).x;
            if (x > tailX && (!next || x < ParManager::worldPositionOf(next).x)) next = g;
        }
        // Wearing the group's colour keeps its bugs from fleeing as they pass. A swatch is tapped
        // only when the colour differs, so swatchTaps counts real changes.
        if (next && next->getTag() != hunt->getColour())
            for (Node* s : part(tray, "tool/yanse")->getChildren())
                if (s->getTag() == next->getTag()) {
                    tap(centreOf(s));
                    ++swatchTaps;
                }
        // A bug on screen, well right of the chameleon's tail.
        Node* bug = nullptr;
        for (Node* g : bgPart(hunt, "chongzi")->getChildren())
            for (Node* place : g->getChildren()) {
                // A place can be empty, so front() is called only after that has been ruled out.
                Node* insect = place->getChildren().empty() ? nullptr : place->getChildren().front();
                if (!insect || insect->getOpacity() != NODE_ACTIVE) continue;
                const Vec2 at = centreOf(insect->getChildByName("chongzi"));
                // Keeps the first bug that fits, with the tail more than 150 behind it and inside
                // the right and top limits. Its colour does not matter for a catch.
                if (at.x > tailX + 150 && at.x < 980 && at.y < 700 && !bug) bug = insect;
            }
        if (bug) {
            tap(centreOf(bug->getChildByName("chongzi")));
            // Four frames after the first tap the tongue is on its way, which is the moment the
            // picture is meant to show.
            if (!shotOne) {
                frames(4);
                shot("rare-chameleon-2-tongue");
                shotOne = true;
            }
            // Gives the catch time to play out before the scene is searched again, a little longer
            // than the pause when nothing was in reach.
            seconds(0.4);
        } else {
            seconds(0.3);
        }
    }
    // The loop also ends on a time-up or at the cap, so this tells a win from both.
    ASSERT_EQ(hunt->getStep(), BIANSELONG_STEP_WON);
    EXPECT_EQ(hunt->getCatches(), ZhenXiBianSeLongView::kToWin);
    // A win without a single swatch tap would leave the colour matching untried.
    EXPECT_GT(swatchTaps, 0);
    EXPECT_TRUE(hasStars(hunt));
    EXPECT_EQ(dynamic_cast<Label*>(part(hunt, "kuang/label"))->getString(), "10");
    shot("rare-chameleon-3-won");
    ASSERT_TRUE(closePanel(hunt));
    expectBackInTheHall("bianselong");
}

// Goes through the five tools in the order the care demands. A tool is lifted from the tray,
// worked over its targets and let go, and the release brings in the next step. The 1.2 seconds
// between tools let the tray get ready.
TEST_F(RarePlay, FromLaunchTheLemurGetsEveryTreatmentInOrder) {
    auto* lemur = choose<ZhenXiHuHouView>(hall, "huhou");
    ASSERT_NE(lemur, nullptr);
    seconds(1.0);
    ASSERT_TRUE(closeKeeper(lemur));
    ASSERT_EQ(lemur->getStep(), HUHOU_STEP_NIEZI);
    ZhenXiHuHouToolView* tray = lemur->getTray();
    auto tool = [&](const char* name) { return part(tray, (std::string("tool/tool1/") + name).c_str()); };
    // Gives the tool's tip from the tray's table, which the Finger needs to work with the tool.
    auto share = [](int step) { return ZhenXiHuHouToolView::toolOf(step)->tip; };
    seconds(1.2);
    shot("rare-lemur-1-hurt");

    // The tweezers hold one thorn at a time, so each thorn is a full round: pick up, pull, carry
    // to the plate, let go.
    for (Node* thorn : part(lemur, "huaci")->getChildren()) {
        Finger f = finger(tray, share(HUHOU_STEP_NIEZI));
        f.down(centreOf(tool("niezi")));
        f.work(centreOf(thorn), 8);
        // Taken between thorn and plate, so the picture has the thorn in the tweezers.
        if (thorn->getTag() == 1) shot("rare-lemur-2-thorn");
        f.work(centreOf(part(lemur, "panzi")), 8);
        f.up();
    }
    // The step moves on only after the last thorn is in the plate, so one left behind is reported
    // here.
    ASSERT_EQ(lemur->getStep(), HUHOU_STEP_CHUANGKETIE);
    seconds(1.2);
    {
        // The braces end this Finger's life with its tool, so the next block cannot go on using it
        // by mistake.
        Finger f = finger(tray, share(HUHOU_STEP_CHUANGKETIE));
        f.down(centreOf(tool("chuangketie")));
        // One hold serves the whole row of band-aids, unlike the tweezers, which are put down
        // after each thorn.
        for (Node* aid : part(lemur, "chuangketie")->getChildren()) f.work(centreOf(aid), 8);
        shot("rare-lemur-3-bandaids");
        f.up();
    }
    ASSERT_EQ(lemur->getStep(), HUHOU_STEP_BINGDAI);
    seconds(1.2);
    {
        Finger f = finger(tray, share(HUHOU_STEP_BINGDAI));
        f.down(centreOf(tool("bingdai")));
        for (Node* bump : part(lemur, "bao")->getChildren()) {
            const Vec2 c = centreOf(bump);
            // A bump goes down little by little, so it is stroked 12 times to the left and 12 to
            // the right, 24 moves in all, each ending 8 from the centre.
            for (int rub = 0; rub < 12; ++rub) {
                f.work(c + Vec2(-8, 0), 2);
                f.work(c + Vec2(8, 0), 2);
            }
            if (bump->getTag() == 1) shot("rare-lemur-4-ice");
        }
        f.up();
    }
    ASSERT_EQ(lemur->getStep(), HUHOU_STEP_YAOGAO);
    seconds(1.2);
    {
        Finger f = finger(tray, share(HUHOU_STEP_YAOGAO));
        f.down(centreOf(tool("yaogao")));
        // The ointment, too, covers its spots in a single hold, and the step is read after the
        // release.
        for (Node* spot : part(lemur, "zhe")->getChildren()) f.work(centreOf(spot), 8);
        shot("rare-lemur-5-ointment");
        f.up();
    }
    ASSERT_EQ(lemur->getStep(), HUHOU_STEP_YANYAOSHUI);
    seconds(1.2);
    {
        Finger f = finger(tray, share(HUHOU_STEP_YANYAOSHUI));
        f.down(centreOf(tool("yanyaoshui")));
        // The target is the bottle's mark by the eye, not the red eye itself; let go elsewhere,
        // the drops would return to the tray.
        f.work(centreOf(part(lemur, "yanyaoshui_ping")), 10);
        // The drops are held still for a moment so that the picture catches them in use.
        seconds(0.3);
        shot("rare-lemur-6-drops");
        f.up();
    }
    ASSERT_EQ(lemur->getStep(), HUHOU_STEP_DONE);
    EXPECT_TRUE(hasStars(lemur));
    // Read while the care view is still open, so the wound in the hall must vanish when the
    // treatment ends, not on the way back.
    EXPECT_FALSE(part(hall, "huhou/shang")->isVisible()) << "healed in the hall too";
    seconds(1.5);
    shot("rare-lemur-7-done");
    ASSERT_TRUE(closePanel(lemur));
    expectBackInTheHall("huhou");
    // One more second before the last picture, so that it shows the hall at rest.
    seconds(1.0);
    shot("rare-2-hall-after");
}

}  // namespace

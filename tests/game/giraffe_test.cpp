// The giraffe's care in the herbivore hall, played by touches: the medicine
// mixed on its panel, the ointment, the coat cleaner, the painted spots and
// the clothes.
#include <chrono>
#include <cstdio>

#include "HerbivoreFixture.h"
#include "views/HeadManager.h"
#include "views/StepEndView.h"

using namespace gametest;

namespace {

using Tray = CaoShiLuToolView;

// What the tray lights at each step: in colour, the rest dark.
bool lit(Node* tool) { return tool->getColor() == Color3B::WHITE; }

// Plays the giraffe's care by touches and checks the hall's step, the tray and the pictures after
// each action. The steps follow a fixed order: medicine mixed on its own panel, ointment, coat
// cleaning, then painting and clothes, which share the last step. The helpers here chain, each
// playing the step before it, so a test begins where its subject does. Waits are virtual time and
// long enough for the animation that has to end before the next touch.
class Giraffe : public HerbivoreHall {
protected:
    void SetUp() override {
        HerbivoreHall::SetUp();
        toGiraffe();
    }
    // Mixing the medicine is the whole first step, so the ointment's step begins when this
    // returns.
    void toOintment() { mixMedicine(); }
    void toCoat() {
        toOintment();
        // One drag passes over the centres of all the sore spots, which is enough to end the step.
        ASSERT_TRUE(dragLu("tuyao", Tray::kOintmentTip, luCentres("yao")));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_COAT);
        seconds(1.0);
    }
    // Ends at the step in which the brush, the clothes and the next button can all be used.
    void toPaint() {
        toCoat();
        ASSERT_TRUE(dragLu("zhifaqi", Tray::kCoatTip, luCentres("mao")));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_PAINT);
        seconds(1.0);
    }
};

TEST_F(Giraffe, TheTrayLightsOnlyTheToolsOfTheStep) {
    for (const char* t : {"yao", "tuyao", "zhifaqi", "huabi", "yifu"})
        EXPECT_EQ(lit(luTray->tool(t)), std::string(t) == "yao") << t;
    EXPECT_FALSE(luTray->tool("next")->isVisible());
    // A dark tool must ignore a tap as well as a drag, so both are tried and the step must stay
    // where it was.
    tap(centreOf(luTray->tool("yifu")));
    EXPECT_EQ(hall->getList()->getKind(), CAOSHI_LIST_NONE) << "not the clothes' step";
    EXPECT_FALSE(dragLu("tuyao", Tray::kOintmentTip, luCentres("yao"))) << "not the ointment's step";
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_MEDICINE);
    toOintment();
    for (const char* t : {"yao", "tuyao", "zhifaqi", "huabi", "yifu"})
        EXPECT_EQ(lit(luTray->tool(t)), std::string(t) == "tuyao") << t;
}

// The panel asks for three different herbs and shows each.
TEST_F(Giraffe, TheMedicinePanelAsksForThreeDifferentHerbs) {
    tap(centreOf(luTray->tool("yao")));
    seconds(0.6);
    ASSERT_NE(medicine(), nullptr);
    EXPECT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_HERBS);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_PANEL) << "the hall waits";
    std::vector<int> asked = askedFor();
    ASSERT_EQ(asked.size(), 3u);
    // Sorted first, as std::unique finds only neighbours that are equal. If it returns the end,
    // nothing was removed and the three herbs differ.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(std::unique(asked.begin(), asked.end()), asked.end());
    // A slot's tag is the number of the herb it asks for, so it must lie between 1 and kHerbs and
    // lead to the tray's herb of that number.
    for (Node* slot : medicine()->item("xuyao")->getChildren()) {
        EXPECT_GE(slot->getTag(), 1);
        EXPECT_LE(slot->getTag(), CaoShiLuYaoView::kHerbs);
        // Both sprites must share one texture object, so the slot shows the very picture the child
        // has to find on the tray.
        EXPECT_EQ(dynamic_cast<Sprite*>(slot)->getTexture(), dynamic_cast<Sprite*>(herb(slot->getTag()))->getTexture());
    }
    EXPECT_FALSE(medicine()->item("beizi")->isVisible());
    shot("giraffe-medicine-panel");
}

// An herb not asked for, or one asked for but let go outside the bowl, goes
// back to its place and fills no slot.
struct HerbCase {
    const char* name;
    bool asked;
    bool overBowl;
};
// The two cases each break one of the two conditions for a herb to count: being asked for, and
// being let go over the bowl.
class WrongHerb : public Giraffe, public ::testing::WithParamInterface<HerbCase> {};

TEST_P(WrongHerb, GoesBackToTheTray) {
    tap(centreOf(luTray->tool("yao")));
    seconds(0.6);
    const std::vector<int> asked = askedFor();
    // Starts with an asked herb. For the other case the loop has no break, so the highest number
    // not asked for wins: with 1, 2 and 6 asked out of 6, it would be 5.
    int n = asked.front();
    if (!GetParam().asked)
        for (int k = 1; k <= CaoShiLuYaoView::kHerbs; ++k)
            if (std::find(asked.begin(), asked.end(), k) == asked.end()) n = k;
    Node* h = herb(n);
    const Vec2 home = h->getPosition();
    const Vec2 bowl = centreOf(medicine()->item("wan/wan"));
    // The point (512, 620) serves as the place outside the bowl.
    dragHerb(h, GetParam().overBowl ? bowl : Vec2(512, 620));
    EXPECT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_HERBS);
    for (Node* slot : medicine()->item("xuyao")->getChildren()) EXPECT_EQ(slot->getOpacity(), NODE_ACTIVE);
    // Herbs that were accepted become children of this node, so an empty list means nothing fell
    // into the bowl.
    EXPECT_TRUE(medicine()->item("wan/wan_hou")->getChildren().empty());
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->getOpacity(), 255);
    // The herb must stand exactly at its old place, ready to be picked up again.
    EXPECT_EQ(h->getPosition(), home);
    EXPECT_FALSE(medicine()->isDropping()) << "the copy has flown home";
}

INSTANTIATE_TEST_SUITE_P(Herbs, WrongHerb,
                         ::testing::Values(HerbCase{"NotAskedOverTheBowl", false, true},
                                           HerbCase{"AskedOutsideTheBowl", true, false}),
                         [](const ::testing::TestParamInfo<HerbCase>& p) { return p.param.name; });

TEST_F(Giraffe, EachHerbAskedForFillsItsSlotAndTheLastCallsForThePestle) {
    tap(centreOf(luTray->tool("yao")));
    seconds(0.6);
    const std::vector<int> asked = askedFor();
    const Vec2 bowl = centreOf(medicine()->item("wan/wan"));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        dragHerb(herb(asked[i]), bowl);
        EXPECT_EQ(herb(asked[i])->getOpacity(), 0) << "gone from the tray";
        EXPECT_EQ(medicine()->item("xuyao")->getChildren()[i]->getOpacity(), NODE_CHOSEN);
        EXPECT_EQ(medicine()->item("wan/wan_hou")->getChildren().size(), i + 1);
        // With three herbs asked for, the first two leave the step as it is, and the third moves
        // it on to the pestle.
        EXPECT_EQ(medicine()->getStep(), i + 1 < asked.size() ? CAOSHI_STEP_YAO_HERBS : CAOSHI_STEP_YAO_PESTLE);
    }
    EXPECT_NE(EffectLayer::getInstance()->getChildByName(HeadManager::kClickHead), nullptr) << "a hand on the pestle";
    shot("giraffe-medicine-herbs-in");
    // A used herb cannot be lifted again.
    EXPECT_FALSE(dragWith(medicine(), herb(asked.front()), CaoShiLuYaoView::kHerbTip, {bowl}));
    // Still three: a second try with a used herb must not add a fourth piece to the bowl.
    EXPECT_EQ(medicine()->item("wan/wan_hou")->getChildren().size(), 3u);
}

TEST_F(Giraffe, ThePestlePoundsThreeTimesThenTheCupFillsAndTheOintmentComes) {
    tap(centreOf(luTray->tool("yao")));
    seconds(0.6);
    for (int n : askedFor()) dragHerb(herb(n), centreOf(medicine()->item("wan/wan")));
    // Forgets the sounds of the herbs, so the count below covers only what follows the tap on the
    // pestle.
    audio->clearLog();
    const Vec2 rest = medicine()->item("wan/bang")->getPosition();
    tap(centreOf(medicine()->item("wan/bang")));
    EXPECT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_POUND);
    EXPECT_EQ(EffectLayer::getInstance()->getChildByName(HeadManager::kClickHead), nullptr);
    seconds(0.2);
    // Taken 0.2 s after the tap, in the middle of a stroke. The end position alone could not show
    // that the pestle moved, as it comes back to where it began.
    EXPECT_GT(medicine()->item("wan/bang")->getPositionY(), rest.y + 50) << "up it goes";
    seconds(1.0);
    EXPECT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_BOWL);
    EXPECT_EQ(medicine()->item("wan/bang")->getPosition(), rest);
    int pounds = 0;
    // The comparison gives 0 or 1, so the sum counts how often the pounding sound was played.
    for (const std::string& e : effectsPlayed()) pounds += e == "ert_1/daoyao.mp3";
    EXPECT_EQ(pounds, 3);
    for (Node* h : medicine()->item("wan/wan_hou")->getChildren()) EXPECT_EQ(h->getOpacity(), 0);
    seconds(0.6);
    EXPECT_TRUE(medicine()->item("beizi")->isVisible());
    EXPECT_EQ(medicine()->item("beizi")->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(medicine()->item("beizi/yaoshui")->isVisible());
    // The bowl itself is the button that starts the pouring, once the cup has arrived.
    tap(centreOf(medicine()->item("wan/wan")));
    EXPECT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_POUR);
    seconds(1.0);
    shot("giraffe-medicine-pouring");
    // 2.05 s after the tap in all: the cup is full, but the panel is still there. The null check
    // comes first because the panel removes itself soon after.
    seconds(1.05);
    ASSERT_NE(medicine(), nullptr);
    EXPECT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_DONE);
    EXPECT_TRUE(medicine()->item("beizi/yaoshui")->isVisible());
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_PANEL) << "until the panel is gone";
    // The hall moves on only when the panel has gone, so between the two the panel is done while
    // the hall still waits.
    seconds(0.6);
    EXPECT_EQ(medicine(), nullptr);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_OINTMENT);
}

// A sore spot counts as treated the moment the ointment touches it.
TEST_F(Giraffe, OintmentWithOneSpotUntouchedKeepsTheStepAndThatSpotFinishesIt) {
    toOintment();
    std::vector<Vec2> spots = luCentres("yao");
    ASSERT_EQ(spots.size(), 4u);
    // The last spot is kept as a node and its centre dropped from the path, which relies on
    // luCentres() listing the spots in the order of the children.
    Node* last = ui("lu/yao")->getChildren().back();
    spots.pop_back();
    // The false leaves the finger on the screen after the path, so the guide hand can be counted
    // while the ointment is still held. The touch is ended by hand below.
    ASSERT_TRUE(dragLu("tuyao", Tray::kOintmentTip, spots, 1, false));
    int hands = 0;
    for (Node* c : EffectLayer::getInstance()->getChildren()) hands += c->getName() == HeadManager::kGuideHead;
    EXPECT_EQ(hands, 1) << "a hand on the spot still sore";
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 700});
    seconds(0.5);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_OINTMENT);
    // An untreated spot keeps the NODE_HIDDEN opacity, while the treated ones turn NODE_ACTIVE.
    EXPECT_EQ(last->getOpacity(), NODE_HIDDEN);
    for (Node* s : ui("lu/yao")->getChildren())
        if (s != last) {
            EXPECT_EQ(s->getOpacity(), NODE_ACTIVE);
        }
    // Only the spot left over is touched, so finishing the step shows that the earlier spots were
    // remembered from the first drag.
    ASSERT_TRUE(dragLu("tuyao", Tray::kOintmentTip, {centreOf(last)}, 1, false));
    EXPECT_EQ(last->getOpacity(), NODE_ACTIVE);
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 700});
    frames(1);
    // One frame after the lift the step has already changed, though the spots need up to 2.6 s
    // more to fade. Nothing may depend on the fade being over when the next step begins.
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_COAT) << "at once, not when the ointment has soaked in";
    seconds(2.6);
    for (Node* s : ui("lu/yao")->getChildren()) EXPECT_EQ(s->getOpacity(), 2) << "soaked in";
}

// Cleaning one patch takes only the stains of its tag.
TEST_F(Giraffe, StainsGoOnlyWithTheirCoatPatch) {
    toCoat();
    // Patches and stains are matched by tag, so the patch is looked up by its tag and not by its
    // place in the list.
    Node* patch = nullptr;
    for (Node* m : ui("lu/mao")->getChildren())
        if (m->getTag() == 2) patch = m;
    ASSERT_NE(patch, nullptr);
    int ofTwo = 0;
    for (Node* b : ui("lu/ban")->getChildren()) ofTwo += b->getTag() == 2;
    // Two stains share the tag, so the test also catches code that would remove just one stain for
    // a patch.
    ASSERT_EQ(ofTwo, 2) << "two stains go with patch 2";
    ASSERT_TRUE(dragLu("zhifaqi", Tray::kCoatTip, {centreOf(patch)}));
    seconds(0.6);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_COAT);
    // The cleaned patch ends at opacity 2 and the others stay at NODE_HIDDEN. The tests further
    // down use this difference to tell finished patches from unfinished ones.
    for (Node* m : ui("lu/mao")->getChildren()) EXPECT_EQ(m->getOpacity(), m == patch ? 2 : NODE_HIDDEN);
    for (Node* b : ui("lu/ban")->getChildren()) EXPECT_EQ(b->getOpacity(), b->getTag() == 2 ? 0 : 255) << b->getTag();
    EXPECT_TRUE(audioOps(RecordingAudio::Op::StopEffect).size() >= 1) << "the cleaner's hum stops";
    // The path crosses the finished patch again, which must not disturb the count of those still
    // to do.
    ASSERT_TRUE(dragLu("zhifaqi", Tray::kCoatTip, luCentres("mao")));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_PAINT);
    seconds(0.6);
    for (Node* b : ui("lu/ban")->getChildren()) EXPECT_EQ(b->getOpacity(), 0);
}

TEST_F(Giraffe, StrokesOutsideTheSpotPictureChangeNothing) {
    toPaint();
    // A pattern other than the plain one is chosen, so that a stroke reaching the picture would
    // leave pixels that differ.
    DataManager::getInstance()->setLuHuaBi(4);
    const Rect r = spotsOnScreen();
    // Round the picture, 10 points clear of the brush's reach.
    const float gap = 10 + Tray::kBrushRadius * 1.2f;
    // Down the left side, across beneath its feet and up the right side.
    std::vector<Vec2> around;
    // The points are 40 apart and form a U, open at the top.
    for (float y = r.getMaxY(); y >= r.getMinY(); y -= 40) around.emplace_back(r.getMinX() - gap, y);
    const float below = r.getMinY() - gap;
    // The stroke under the picture must still lie on the screen, or that side would not be tested.
    ASSERT_GT(below, 0);
    for (float x = r.getMinX() - gap; x <= r.getMaxX() + gap; x += 40) around.emplace_back(x, below);
    for (float y = below; y <= r.getMaxY(); y += 40) around.emplace_back(r.getMaxX() + gap, y);
    Sprite* spots = dynamic_cast<Sprite*>(ui("lu/bandian"));
    Texture2D* before = spots->getTexture();
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, around));
    EXPECT_EQ(spotsDifferFrom(Tray::kSpots), 0u);
    // The same texture object, which is stricter than equal pixels: the sprite was not switched to
    // another picture that happens to look alike.
    EXPECT_EQ(spots->getTexture(), before);
}

// The clear icon of each list: plain spots and pattern 1 again, or the
// first clothes.
TEST_F(Giraffe, TheClearIconRestoresThePlainSpotsOrPutsOnTheFirstClothes) {
    toPaint();
    // The list of patterns comes up after a first stroke, so a single touch of the brush is made
    // before the icons are used.
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, {{512, 400}}));
    seconds(0.6);
    ASSERT_EQ(hall->getList()->getKind(), CAOSHI_LIST_HUABI);
    EXPECT_TRUE(hall->getList()->isVisible());
    // Icon 0 clears and icons 1 to 6 are the choices, so the index of an icon is also the number
    // of its pattern.
    EXPECT_EQ(hall->getList()->getIcons().size(), 7u);
    tapListIcon(3);
    EXPECT_EQ(DataManager::getInstance()->getLuHuaBi(), 3);
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, sweepOverSpots()));
    // Asks for far more than a few edge pixels, so that the comparison with 0 after clearing has
    // something to undo.
    EXPECT_GT(spotsDifferFrom(Tray::kSpots), 1000u) << "painted";
    tapListIcon(0);
    EXPECT_EQ(DataManager::getInstance()->getLuHuaBi(), 1);
    // Both the pixels and the texture's path are checked: the picture must look plain and also be
    // the original file again.
    EXPECT_EQ(spotsDifferFrom(Tray::kSpots), 0u);
    auto* spots = dynamic_cast<Sprite*>(ui("lu/bandian"));
    EXPECT_TRUE(spots->getTexture()->getPath().ends_with(Tray::kSpots)) << spots->getTexture()->getPath();
    shot("giraffe-spots-cleared");
    tap(centreOf(luTray->tool("yifu")));
    seconds(0.6);
    ASSERT_EQ(hall->getList()->getKind(), CAOSHI_LIST_YIFU);
    // In this list icon 0 has another meaning than for the brush: it does not take the clothes off
    // but puts on the first ones.
    tapListIcon(0);
    auto* clothes = dynamic_cast<Sprite*>(ui("lu/yifu"));
    EXPECT_TRUE(clothes->isVisible());
    EXPECT_TRUE(clothes->getTexture()->getPath().ends_with("ert_st/ert_yifu1.png")) << clothes->getTexture()->getPath();
    tap(centreOf(luTray->tool("yifu")));
    EXPECT_EQ(hall->getList()->getIcons().size(), 7u) << "the same list stays";
}

TEST_F(Giraffe, ThePaintedSpotsAreForgottenWhenTheHallIsLeft) {
    toPaint();
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, {{512, 400}}));
    seconds(0.6);
    tapListIcon(5);
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, sweepOverSpots()));
    ASSERT_GT(spotsDifferFrom(Tray::kSpots), 1000u);
    // Leaving for the map must be enough to forget the paint. It is checked before the hall is
    // opened again, so a reset on entering could not hide paint kept until then.
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
    seconds(0.5);
    EXPECT_EQ(spotsDifferFrom(Tray::kSpots), 0u);
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_CAOSHI, false);
    // Coming back builds a new view, so the fixture's pointer is set anew before ui() and the
    // other helpers use it.
    hall = dynamic_cast<CaoShiGuanView*>(mainView());
    ASSERT_NE(hall, nullptr);
    seconds(0.5);
    auto* spots = dynamic_cast<Sprite*>(ui("lu/bandian"));
    EXPECT_TRUE(spots->getTexture()->getPath().ends_with(Tray::kSpots));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// The brush paints the whole spot picture with a pattern on any window,
// with the 2x pictures on a big one.
class GiraffeWindow : public Giraffe, public ::testing::WithParamInterface<Size> {
protected:
    // The window size is the test's parameter, so the hall is set up at that size from the start.
    Size winSize() const override { return GetParam(); }
};

TEST_P(GiraffeWindow, ThePatternCoversEveryPixelOfTheSpots) {
    toPaint();
    DataManager::getInstance()->setLuHuaBi(6);
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, sweepOverSpots()));
    // Compared with the pattern's own picture: 0 differing pixels means that the sweep left no gap
    // and the pattern was not shifted or scaled.
    EXPECT_EQ(spotsDifferFrom(spotPattern(6)), 0u);
    shot("giraffe-painted-" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
         std::to_string(static_cast<int>(GetParam().height)));
}

// The normal window, one twice as large in both directions, and a wide one with another aspect
// ratio.
INSTANTIATE_TEST_SUITE_P(Windows, GiraffeWindow, ::testing::Values(Size(1024, 768), Size(2048, 1536), Size(1280, 720)),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             // Gives names such as W1024x768.
                             return "W" + std::to_string(static_cast<int>(p.param.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.height));
                         });

}  // namespace

namespace {

// From launch through the zoo into the herbivore house, the giraffe chosen
// and cared for by touches alone, to the well-done panel and its stars.
class GiraffePlay : public HerbivoreHall {
protected:
    // Calls the base fixture and passes over HerbivoreHall's own SetUp, so the test starts at the
    // launch and has to walk to the hall itself.
    void SetUp() override { GameFixture::SetUp(); }
};

TEST_F(GiraffePlay, FromTheMapToAPaintedDressedGiraffeAndItsStars) {
    // Real time is taken beside the game's virtual clock, to report at the end how long the play
    // really took.
    const auto realStart = std::chrono::steady_clock::now();
    MapView* map = walkToTheMap();
    ASSERT_NE(map, nullptr);
    tap(centreOf(building(map, 1)));
    // The zoom and the scene change take a while, so the view is waited for instead of being read
    // at once.
    hall = waitFor<CaoShiGuanView>(5);
    ASSERT_NE(hall, nullptr);
    seconds(2.5);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    toGiraffe();
    shot("giraffe-01-medicine-tool");
    EXPECT_TRUE(lit(luTray->tool("yao")));
    tap(centreOf(luTray->tool("yao")));
    seconds(0.6);
    ASSERT_NE(medicine(), nullptr);
    shot("giraffe-02-panel");
    const std::vector<int> asked = askedFor();
    for (std::size_t i = 0; i < asked.size(); ++i) {
        dragHerb(herb(asked[i]), centreOf(medicine()->item("wan/wan")));
        if (i == 0) shot("giraffe-03-first-herb");
    }
    ASSERT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_PESTLE);
    seconds(0.5);
    shot("giraffe-04-pestle");
    tap(centreOf(medicine()->item("wan/bang")));
    seconds(0.3);
    shot("giraffe-05-pounding");
    seconds(1.6);
    ASSERT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_BOWL);
    shot("giraffe-06-cup");
    tap(centreOf(medicine()->item("wan/wan")));
    seconds(1.0);
    shot("giraffe-07-pouring");
    seconds(1.05);
    shot("giraffe-08-cup-full");
    seconds(0.7);
    ASSERT_EQ(medicine(), nullptr);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_OINTMENT);
    seconds(1.0);
    shot("giraffe-09-ointment-tool");
    std::vector<Vec2> sore = luCentres("yao");
    // Only two of the spots are rubbed, with the finger left down so that the picture shows the
    // ointment in use.
    ASSERT_TRUE(dragLu("tuyao", Tray::kOintmentTip, {sore.begin(), sore.begin() + 2}, 1, false));
    shot("giraffe-10-ointment");
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 700});
    seconds(0.5);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_OINTMENT);
    std::vector<Vec2> left;
    // A spot still below opacity 2 is untreated. Treated ones have 2 or more, whether they are
    // soaking in or already done, so the second drag visits only what is left.
    for (Node* s : ui("lu/yao")->getChildren())
        if (s->getOpacity() < 2) left.push_back(centreOf(s));
    ASSERT_TRUE(dragLu("tuyao", Tray::kOintmentTip, left));
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_COAT);
    seconds(1.0);
    shot("giraffe-11-stains");
    std::vector<Vec2> coat = luCentres("mao");
    // Played in two parts like the ointment: a stop halfway must keep the step and the patches
    // already cleaned.
    ASSERT_TRUE(dragLu("zhifaqi", Tray::kCoatTip, {coat.begin(), coat.begin() + 2}, 1, false));
    shot("giraffe-12-cleaning");
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 700});
    seconds(0.6);
    left.clear();
    for (Node* m : ui("lu/mao")->getChildren())
        if (m->getOpacity() < 2) left.push_back(centreOf(m));
    ASSERT_TRUE(dragLu("zhifaqi", Tray::kCoatTip, left));
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_PAINT);
    seconds(1.0);
    shot("giraffe-13-paint-tools");
    for (const char* t : {"huabi", "yifu", "next"}) EXPECT_TRUE(lit(luTray->tool(t)) && luTray->tool(t)->isVisible()) << t;
    // A first stroke with the giraffe's own spots, then the list to choose from.
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, {{480, 300}, {560, 320}}));
    seconds(0.6);
    ASSERT_TRUE(hall->getList()->isVisible());
    shot("giraffe-14-patterns");
    // The remainder is 0 to 4, so the pattern is 2 to 6; a seed of 7 gives 4. Pattern 1 is left
    // out because it is the plain one and painting it would show no change.
    const int pattern = 2 + static_cast<int>(seed % 5);
    tapListIcon(pattern);
    ASSERT_EQ(DataManager::getInstance()->getLuHuaBi(), pattern);
    std::vector<Vec2> sweep = sweepOverSpots();
    // Half of the sweep, without lifting, because the tray and the list are hidden only while the
    // brush is in use.
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, {sweep.begin(), sweep.begin() + sweep.size() / 2}, 1, false));
    shot("giraffe-15-painting");
    EXPECT_FALSE(luTray->isVisible()) << "the tray is out of the brush's way";
    EXPECT_FALSE(hall->getList()->isVisible());
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 700});
    seconds(0.6);
    // The full sweep goes over the painted half once more, and painting twice must give the same
    // pixels as painting once.
    ASSERT_TRUE(dragLu("huabi", Tray::kBrushTip, sweep));
    seconds(0.6);
    EXPECT_EQ(spotsDifferFrom(spotPattern(pattern)), 0u) << "every pixel of the spot picture painted";
    EXPECT_TRUE(luTray->isVisible());
    shot("giraffe-16-painted");
    tap(centreOf(luTray->tool("yifu")));
    seconds(0.8);
    ASSERT_EQ(hall->getList()->getKind(), CAOSHI_LIST_YIFU);
    shot("giraffe-17-clothes");
    // Goes through the clothes one after another without taking any off, so each choice must
    // replace the one before it.
    for (int n = 1; n <= CaoShiListView::kChoices; ++n) {
        tapListIcon(n);
        seconds(1.0);
        auto* clothes = dynamic_cast<Sprite*>(ui("lu/yifu"));
        ASSERT_TRUE(clothes->isVisible());
        EXPECT_TRUE(clothes->getTexture()->getPath().ends_with("ert_yifu" + std::to_string(n) + ".png"));
        shot("giraffe-18-dressed-" + std::to_string(n));
    }
    // Painting and dressing have no end of their own; the next button finishes the care.
    tap(centreOf(luTray->tool("next")));
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_DONE);
    EXPECT_FALSE(luTray->isVisible());
    EXPECT_FALSE(hall->getList()->isVisible());
    EXPECT_TRUE(ui("lu/kaixin")->isVisible());
    EXPECT_FALSE(ui("lu/tongku")->isVisible());
    seconds(1.0);
    shot("giraffe-19-success");
    EXPECT_NE(childOf<SuccessDuiHuaView>(hall), nullptr);
    EXPECT_NE(childOf<StepEndView>(hall), nullptr);
    // A tap in the middle of the screen closes the success panel, and the hall then returns to the
    // choice of animal.
    tap({512, 384});
    seconds(1.5);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    // The giraffe must be back at its starting place, so that it can be chosen again.
    EXPECT_FLOAT_EQ(ui("lu")->getPositionX(), CaoShiGuanView::kLuX);
    shot("giraffe-20-back");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    // Recorded properties go into GoogleTest's report, and the line printed below shows the same
    // times on the console.
    RecordProperty("virtual_seconds", std::to_string(clock->now()));
    RecordProperty("real_seconds", std::to_string(real));
    std::printf("giraffe play: %.1f s virtual, %.1f s real\n", static_cast<double>(clock->now()), real);
}

}  // namespace

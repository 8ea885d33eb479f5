// The monkey's game on windows of every shape: the HUD column on the left
// never hides the play, the counter stays at the top, and a peach's juice
// splash scrolls away with its branch.
#include <algorithm>
#include <string>
#include <vector>

#include "MonkeyFixture.h"
#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "engine/fx/ParticleSystem.h"

using namespace gametest;

namespace {

Rect worldBox(Node* n) {
    const Size s = n->getContentSize();
    return n->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

bool shown(Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() == 0) return false;
    return true;
}

// Every picture and word the HUD shows on the left half of the window.
void hudBoxes(Node* n, float half, std::vector<Rect>& out) {
    if (!n->isVisible()) return;
    const Rect r = worldBox(n);
    const bool drawn = dynamic_cast<Sprite*>(n) || dynamic_cast<Label*>(n);
    if (drawn && r.size.width > 0 && r.size.height > 0 && r.getMidX() < half) out.push_back(r);
    for (Node* c : n->getChildren()) hudBoxes(c, half, out);
}

void particles(Node* n, std::vector<ParticleSystem*>& out) {
    if (auto* p = dynamic_cast<ParticleSystem*>(n)) out.push_back(p);
    for (Node* c : n->getChildren()) particles(c, out);
}

class MonkeyWindow : public MonkeyGame, public ::testing::WithParamInterface<Size> {
protected:
    Size winSize() const override { return GetParam(); }
    std::string shape() const {
        const Size w = GetParam();
        return std::to_string(static_cast<int>(w.width)) + "x" + std::to_string(static_cast<int>(w.height));
    }
    // The monkey, every branch and every peach that is in the window.
    std::vector<std::pair<std::string, Rect>> play() {
        const Rect window(0, 0, GetParam().width, GetParam().height);
        std::vector<std::pair<std::string, Rect>> out;
        auto add = [&](const std::string& what, Node* n) {
            if (shown(n) && worldBox(n).intersectsRect(window)) out.emplace_back(what, worldBox(n));
        };
        add("the monkey", monkey());
        int i = 0;
        for (Node* b : ladder()->getChildren()) {
            add("branch " + std::to_string(i), b);
            for (Node* peach : b->getChildren()) add("the peach on branch " + std::to_string(i), peach);
            ++i;
        }
        return out;
    }
    void expectClearOfTheHud(const std::string& when) {
        std::vector<Rect> hud;
        hudBoxes(ButtonLayer::getInstance(), half(), hud);
        ASSERT_FALSE(hud.empty()) << "the HUD column is up";
        for (const auto& [what, box] : play())
            for (const Rect& h : hud)
                EXPECT_FALSE(box.intersectsRect(h))
                    << what << " at x " << box.getMinX() << ".." << box.getMaxX() << " lies under the HUD (x "
                    << h.getMinX() << ".." << h.getMaxX() << ", y " << h.getMinY() << ".." << h.getMaxY() << ") "
                    << when;
    }
};

// Looked at all through the jumps, the landings and the scrolls.
TEST_P(MonkeyWindow, TheHudColumnNeverCoversTheMonkeyTheBranchesOrThePeaches) {
    ASSERT_TRUE(ButtonLayer::getInstance()->isVisible());
    expectClearOfTheHud("before the game");
    go();
    for (int jump = 0; jump < 6 && game->getStep() == CAOSHI_STEP_HOUZI_PLAY; ++jump) {
        Node* next = safeNext();
        ASSERT_NE(next, nullptr);
        tapBranch(next);
        for (int t = 0; t < 11; ++t) {
            seconds(0.1);
            expectClearOfTheHud("in jump " + std::to_string(jump) + " at " + std::to_string(t * 100) + " ms");
            if (jump == 2 && t == 6) shot("monkey-hud-" + shape());
        }
        ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_PLAY);
    }
    EXPECT_EQ(score(), "6");
    // The HUD stays in reach: its settings button opens the fan, and the
    // monkey does not take the tap for a jump.
    const int jumps = effectCount("ert_1/tiaoyue.mp3");
    Node* settings = ButtonLayer::getInstance()->getItem("set_on");
    tap(worldBox(settings).origin + Vec2(worldBox(settings).size.width / 2, worldBox(settings).size.height / 2));
    seconds(0.5);
    EXPECT_TRUE(ButtonLayer::getInstance()->isFanOpen());
    EXPECT_EQ(effectCount("ert_1/tiaoyue.mp3"), jumps);
}

// However tall or wide the window, the counter stays at its top, in the
// middle, at the HUD's size, through the pulse of a peach and a new round.
TEST_P(MonkeyWindow, ThePeachCounterSitsAtTheTopOfTheWindow) {
    const float top = GetParam().height, middle = GetParam().width / 2;
    const float height = 100 * ScreenManager::getInstance()->getScreenSmallScale();  // the frame's picture
    auto expectAtTheTop = [&](const std::string& when) {
        const Rect box = worldBox(game->node("kuang"));
        EXPECT_LE(box.getMaxY(), top) << when;
        EXPECT_GE(box.getMaxY(), top - 40) << when << ": its top at " << box.getMaxY() << " of " << top;
        EXPECT_NEAR(box.getMidX(), middle, 1) << when;
        EXPECT_NEAR(box.size.height, height, 1) << when;
    };
    expectAtTheTop("at the countdown");
    go();
    jumpTo(safeNext());
    seconds(0.3);
    ASSERT_EQ(score(), "1");
    shot("monkey-counter-" + shape());
    expectAtTheTop("after a peach");
    Node* broken = nullptr;
    for (int i = 0; i < 8 && !(broken = brokenNext()); ++i) jumpTo(safeNext());
    ASSERT_NE(broken, nullptr) << "no broken branch in eight rows";
    jumpTo(broken);
    ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_FALLEN);
    seconds(1.2);
    tap({middle, top / 2});
    seconds(0.6);
    ASSERT_EQ(game->getStep(), CAOSHI_STEP_HOUZI_READY);
    expectAtTheTop("in the next round");
}

INSTANTIATE_TEST_SUITE_P(Windows, MonkeyWindow,
                         ::testing::Values(Size{1024, 768}, Size{1280, 720}, Size{1024, 1024}, Size{768, 1024}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             return "W" + std::to_string(static_cast<int>(p.param.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.height));
                         });

// The juice bursts where the peach was eaten and keeps to that spot of the
// branch while the ladder scrolls the branch down.
TEST_F(MonkeyGame, ThePeachJuiceScrollsDownWithItsBranch) {
    go();
    Node* branch = safeNext();
    ASSERT_NE(branch, nullptr);
    ASSERT_TRUE(hasPeach(branch));
    Node* peach = branch->getChildren().front();
    const Vec2 spot = peach->getPosition();  // in the branch
    std::vector<ParticleSystem*> before;
    particles(Director::getInstance()->getRunningScene(), before);
    tapBranch(branch);
    seconds(CaoShiHouZiView::kJumpSeconds + 1.0 / 60);
    std::vector<ParticleSystem*> now;
    particles(Director::getInstance()->getRunningScene(), now);
    ParticleSystem* juice = nullptr;
    for (ParticleSystem* p : now)
        if (p->getDescriptionFile().ends_with("particle_tz.plist") &&
            std::find(before.begin(), before.end(), p) == before.end())
            juice = p;
    ASSERT_NE(juice, nullptr) << "the peach splashed";
    RefPtr<Node> keep(juice);
    const Vec2 burst = branch->convertToWorldSpace(spot);
    EXPECT_NEAR((worldOf(juice) - burst).length(), 0, 1) << "it bursts at the peach";
    seconds(CaoShiHouZiView::kScrollSeconds / 2);
    shot("monkey-juice-scrolling");
    EXPECT_NEAR((worldOf(juice) - branch->convertToWorldSpace(spot)).length(), 0, 1) << "halfway down";
    seconds(CaoShiHouZiView::kScrollSeconds / 2);
    const Vec2 end = branch->convertToWorldSpace(spot);
    EXPECT_LT(end.y, burst.y - 50) << "the ladder scrolled";
    EXPECT_NEAR((worldOf(juice) - end).length(), 0, 1) << "the juice went down with the branch";
    EXPECT_GT(juice->getParticleCount(), 0) << "still splashing";
}

}  // namespace

#pragma once
// The herbivore hall, entered fresh for every test, and the ways a player
// reads and plays it: the animals, the alpaca's tray and its tools.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiHouZiView.h"
#include "halls/caoshi/CaoShiListIconView.h"
#include "halls/caoshi/CaoShiListView.h"
#include "halls/caoshi/CaoShiLuToolView.h"
#include "halls/caoshi/CaoShiLuYaoView.h"
#include "halls/caoshi/CaoShiYangToolView.h"
#include "views/DuiHuaView.h"

namespace gametest {

class HerbivoreHall : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_CAOSHI, false);
        hall = dynamic_cast<CaoShiGuanView*>(mainView());
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getUINode(), nullptr);
        tray = hall->getYangTool();
        ASSERT_NE(tray, nullptr);
        seconds(0.5);
    }
    Node* ui(const std::string& path) { return hall->node(path); }
    std::vector<Node*> group(const std::string& path) {
        Node* g = ui(path);
        return g ? g->getChildren() : std::vector<Node*>{};
    }
    template <class V>
    V* childOf(Node* parent) {
        for (Node* c : parent->getChildren())
            if (auto* v = dynamic_cast<V*>(c)) return v;
        return nullptr;
    }
    // A tap on the animal's body, as a child taps it.
    void tapAnimal(const char* name) {
        Node* a = ui(name);
        ASSERT_NE(a, nullptr);
        tap(centreOf(a->getChildByName("shenti")));
    }
    // Taps the keeper's bubble away once it is up.
    void dismissKeeper() {
        DuiHuaView* talk = childOf<CaoShiDuiHuaView>(hall);
        ASSERT_NE(talk, nullptr);
        seconds(1.2);
        tap({512, 384});
        Node* b = talk->getUINode()->getChildByTag(talk->getCurrentBubble());
        ASSERT_NE(b, nullptr);
        tap(centreOf(b));
        seconds(1.2);
    }
    // Chooses the alpaca and listens to the keeper: the body wash comes.
    void toLather() {
        tapAnimal("yang");
        seconds(0.6);
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_HELLO);
        dismissKeeper();
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_LATHER);
        seconds(1.5);  // the tool has flown in
    }
    // Picks a tool up and moves it so that its working point, not the
    // finger, passes over each target in turn, wiggling there `rubs` times;
    // then lets go. False when the tool would not lift.
    bool drag(const char* name, const std::vector<Vec2>& targets, int rubs = 1, bool release = true) {
        return dragWith(tray, tray->tool(name), CaoShiYangToolView::toolNamed(name)->tip, targets, rubs, release);
    }
    // The same with any tray, tool and tip. A tool whose picture grows as it
    // lifts is given `settle` seconds first, so its tip is where it stays.
    bool dragWith(DropView* from, Node* t, Vec2 share, const std::vector<Vec2>& targets, int rubs = 1,
                  bool release = true, double settle = 0) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        if (!t) return false;
        Vec2 finger = centreOf(t);
        e->touchBegan(0, finger);
        frames(2);
        Sprite* ghost = from->getDropingView();
        if (!ghost || from->getDropNode() != t) {
            e->touchEnded(0, finger);
            frames(1);
            return false;
        }
        seconds(settle);
        const Vec2 offset(-share.x * ghost->getContentSize().width * ghost->getScaleX(),
                          share.y * ghost->getContentSize().height * ghost->getScaleY());
        for (const Vec2& target : targets) {
            const Vec2 to = target - offset;
            for (int i = 1; i <= 6; ++i) {
                e->touchMoved(0, finger + (to - finger) * (i / 6.0f));
                frames(1);
            }
            finger = to;
            for (int r = 1; r < rubs; ++r) {
                e->touchMoved(0, finger + Vec2(r % 2 ? 3.0f : -3.0f, 0));
                frames(1);
            }
        }
        if (release) {
            e->touchEnded(0, finger);
            seconds(0.5);
        }
        return true;
    }
    std::vector<Vec2> centres(const std::string& path, int minOpacity = 0, int maxOpacity = 255) {
        std::vector<Vec2> out;
        for (Node* n : group(path))
            if (n->getOpacity() >= minOpacity && n->getOpacity() <= maxOpacity) out.push_back(centreOf(n));
        return out;
    }
    // Lather every spot, then shower lather, dirt and drops away.
    void latherAndShower() {
        ASSERT_TRUE(drag("muyulu", centres("yang/paopao")));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SHOWER);
        seconds(1.5);
        std::vector<Vec2> all = centres("yang/paopao");
        for (const Vec2& p : centres("yang/zang")) all.push_back(p);
        for (const Vec2& p : centres("yang/shui")) all.push_back(p);
        ASSERT_TRUE(drag("pentou", all, 30));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DRY);
        seconds(1.5);
    }
    // --- the giraffe ---------------------------------------------------------------
    // Chooses the giraffe and listens to the keeper: the medicine lights up.
    void toGiraffe() {
        luTray = hall->getLuTool();
        ASSERT_NE(luTray, nullptr);
        tapAnimal("lu");
        seconds(0.6);
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_HELLO);
        dismissKeeper();
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_MEDICINE);
        seconds(1.0);
    }
    bool dragLu(const char* name, Vec2 tip, const std::vector<Vec2>& targets, int rubs = 1, bool release = true) {
        return dragWith(luTray, luTray->tool(name), tip, targets, rubs, release, 0.6);
    }
    CaoShiLuYaoView* medicine() { return childOf<CaoShiLuYaoView>(hall); }
    // An herb from the tray, by its number.
    Node* herb(int n) {
        for (Node* h : medicine()->item("yao")->getChildren())
            if (h->getTag() == n) return h;
        return nullptr;
    }
    std::vector<int> askedFor() {
        std::vector<int> out;
        for (Node* s : medicine()->item("xuyao")->getChildren()) out.push_back(s->getTag());
        return out;
    }
    // Drags an herb so that the middle of its floating copy ends at `to`.
    void dragHerb(Node* h, Vec2 to) {
        ASSERT_TRUE(dragWith(medicine(), h, CaoShiLuYaoView::kHerbTip, {to}, 1, true, 0.6));
    }
    // The three herbs into the bowl, the pestle, the bowl: the panel goes.
    void mixMedicine() {
        tap(centreOf(luTray->tool("yao")));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_PANEL);
        seconds(0.6);
        ASSERT_NE(medicine(), nullptr);
        for (int n : askedFor()) dragHerb(herb(n), centreOf(medicine()->item("wan/wan")));
        ASSERT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_PESTLE);
        tap(centreOf(medicine()->item("wan/bang")));
        seconds(1.3);
        ASSERT_EQ(medicine()->getStep(), CAOSHI_STEP_YAO_BOWL);
        seconds(0.6);
        tap(centreOf(medicine()->item("wan/wan")));
        seconds(2.7);
        ASSERT_EQ(medicine(), nullptr);
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_LU_OINTMENT);
        seconds(1.0);
    }
    std::vector<Vec2> luCentres(const char* group) { return centres(std::string("lu/") + group); }
    // The spot picture's box on screen.
    Rect spotsOnScreen() {
        Node* s = ui("lu/bandian");
        return s->getNodeToWorldTransform().apply(Rect(0, 0, s->getContentSize().width, s->getContentSize().height));
    }
    // Brush strokes whose tip sweeps the spot picture row by row, a little
    // past every edge, so the brush covers all of it.
    std::vector<Vec2> sweepOverSpots() {
        const Rect r = spotsOnScreen();
        std::vector<Vec2> path;
        bool right = true;
        for (float y = r.getMinY() - 10; y < r.getMaxY() + 80; y += 80) {
            const float yy = std::min(y, r.getMaxY() + 10);
            for (float x = r.getMinX() - 70; x <= r.getMaxX() + 70; x += 40)
                path.emplace_back(right ? x : r.getMinX() + r.getMaxX() - x, yy);
            right = !right;
        }
        return path;
    }
    // Pixels of the painted spot picture that differ from a picture file.
    std::size_t spotsDifferFrom(const std::string& file) {
        Image* painted = DrawManager::getInstance()->getInitImageIcon(CaoShiLuToolView::kSpots);
        Texture2D* tex = TextureCache::getInstance().addImage(file);
        if (!painted || !tex || !tex->getImage()) return static_cast<std::size_t>(-1);
        Image* want = tex->getImage();
        if (want->getWidth() != painted->getWidth() || want->getHeight() != painted->getHeight())
            return static_cast<std::size_t>(-1);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < want->getDataLen(); i += 4)
            differ += std::memcmp(want->getData() + i, painted->getData() + i, 4) != 0;
        return differ;
    }
    static std::string spotPattern(int n) {
        return "ert_1/ert_changjinglu/ert_st/ert_bandian" + std::to_string(n) + ".png";
    }
    // Taps a list icon, scrolling the list until it shows.
    void tapListIcon(int n) {
        CaoShiListView* list = hall->getList();
        ASSERT_NE(list, nullptr);
        ListIconView* icon = list->getIcons().at(static_cast<std::size_t>(n));
        Node* area = list->getUINode()->getChildByName("quyu");
        const Rect view = area->getNodeToWorldTransform().apply(Rect(0, 0, area->getContentSize().width, area->getContentSize().height));
        for (int tries = 0; tries < 8; ++tries) {
            if (icon->getParent() && view.containsPoint(centreOf(icon)) &&
                view.getMinY() + 40 < centreOf(icon).y && centreOf(icon).y < view.getMaxY() - 40)
                break;
            const Vec2 mid(view.getMidX(), view.getMidY());
            EventDispatcher* e = Director::getInstance()->getEventDispatcher();
            e->touchBegan(0, mid - Vec2(0, 100));
            for (int i = 1; i <= 8; ++i) {
                frames(1);
                e->touchMoved(0, mid - Vec2(0, 100) + Vec2(0, 25.0f * i));
            }
            frames(1);
            e->touchEnded(0, mid + Vec2(0, 100));
            seconds(0.8);
        }
        tap(centreOf(icon));
        seconds(0.3);
    }
    CaoShiGuanView* hall = nullptr;
    CaoShiYangToolView* tray = nullptr;
    CaoShiLuToolView* luTray = nullptr;
};

}  // namespace gametest

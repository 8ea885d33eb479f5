#pragma once
// The monkey's jumping game, laid over the whole hall with a step of its own.
// Branches grow from the left and the right edge by turns; a tap on the left
// or the right half sends the monkey to the next branch on that side, and
// the ladder scrolls down so the monkey stays at the same height. Peaches
// on whole branches count; a broken branch drops the monkey and the game
// starts again from nothing. Ten peaches win.
//
// "shuzhi" holds the branches bottom-up, left and right by turns. A branch's
// tag is its kind (whole or broken), its opacity its side, its only child
// its peach; the one the monkey sits on is named "current_shuzhi".
#include <vector>

#include "halls/caoshi/CaoShiStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class CaoShiHouZiView : public HallView<BaseView> {
public:
    static CaoShiHouZiView* create() { return createAutoreleased<CaoShiHouZiView>(); }
    const char* getClassName() const override { return "CaoShiHouZiView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    std::span<const HandBackRow> getHandBack() const override;
    // Covers the hall: every touch is ours.
    bool onTouchBegan(Touch*, Event*) override { return true; }
    void onTouchEnded(Touch* touch, Event* event) override;

    // One more row pair on top of the ladder: a left and a right branch.
    void addShuZhi();
    // Shows the peach count; the tenth peach wins.
    void changeTaoZi();
    // Jumps to the next branch on the left (true) or the right side.
    void addTiaoYue(bool left);
    // The broken branch and the monkey drop out of the picture.
    void addDiaoLuo(Node* branch);

    int getPeaches() const { return _peaches; }
    bool isJumping() const { return _jumping; }
    // The hall's nodes the ladder hides while it is up.
    const std::vector<RefPtr<Node>>& getHiddenHall() const { return _hiddenHall; }
    Node* node(std::string_view path) { return ui(path); }

    enum Kind : int { WHOLE = 1, BROKEN = 2 };
    // Which side a branch grows from, kept in its opacity.
    static constexpr int kLeftSide = 255, kRightSide = 254;
    static constexpr const char* kCurrent = "current_shuzhi";
    static constexpr int kToWin = 10;
    static constexpr float kJumpSeconds = 0.5f, kScrollSeconds = 0.5f;

protected:
    void enterStep(int step) override;

private:
    static const StepEntry<CaoShiHouZiView> kSteps[];
    void addHello();
    void addReady();
    void startPlay();
    void addWon();
    void addFallen();
    void goBack();
    // Scales the ladder clear of the HUD column and puts the counter at the
    // top of the window, whatever its shape.
    void fitLadder();
    // Where the monkey sits on a branch, in the monkey's parent's space.
    Vec2 seatOn(Node* branch);
    void onLanded(Node* branch, float rise);
    void afterLanding(Node* branch);
    // The ladder's sky covers the whole hall: the hall's nodes are hidden
    // meanwhile, so that their pictures can leave the driver.
    void coverHall(bool on);

    bool _jumping = false;
    int _peaches = 0;
    float _frameScale = 1;
    std::vector<RefPtr<Node>> _hiddenHall;
    PictureWarmer _hallPictures;  // the hidden hall's, brought back behind the black cover home
};

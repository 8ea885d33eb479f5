#pragma once
// The grown-ups' gate before every way out of the game: four animals, and
// words that name one of them to hold for three seconds. A parent reads it and
// passes at once; a small child who cannot read taps, and taps never pass.
// A tap on another animal, the close button or the back key returns to the
// game as it was.
#include <functional>
#include <string>

#include "platform/ModalPanel.h"

class GrownUpGateView : public ModalPanel {
public:
    static constexpr float kHoldSeconds = 3.0f;

    // Opens the gate over the running game; onPass runs after a grown-up's
    // answer, once the game is back. Null when a panel is open already.
    static GrownUpGateView* ask(std::function<void()> onPass, std::function<void()> onCancel = {});

    // From now on the animals' order and the one named follow `seed`.
    static void replayable(unsigned seed);

    static GrownUpGateView* create() { return createAutoreleased<GrownUpGateView>(); }
    const char* getClassName() const override { return "GrownUpGateView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // The animal the words name ("lion", "penguin", "panda", "giraffe").
    const std::string& getTarget() const { return _target; }
    // How far the hold has come, 0 to 1.
    float getProgress() const { return _held / kHoldSeconds; }

protected:
    void onBackKey() override { finish(false); }

private:
    Node* animalAt(const Vec2& location);
    void tick(float dt);
    void stopHolding();
    void finish(bool passed);
    void setPrompt();

    std::function<void()> _onPass, _onCancel;
    std::string _target;
    Node* _card = nullptr;
    Node* _fill = nullptr;
    Node* _pressed = nullptr;  // what the touch began on
    bool _holding = false;
    bool _done = false;
    float _held = 0;
    int _lit = -1;  // paws lit now
};

#pragma once
// "Leave the zoo?" asked by the keeper, with two big buttons: keep playing
// and leave. Only a tap on the leave button leaves; the back key and the
// keep-playing button return to the game, Enter does nothing.
#include <functional>

#include "platform/ModalPanel.h"

class ExitQuestionView : public ModalPanel {
public:
    // Null when a panel is open already.
    static ExitQuestionView* ask(std::function<void()> onLeave);

    static ExitQuestionView* create() { return createAutoreleased<ExitQuestionView>(); }
    const char* getClassName() const override { return "ExitQuestionView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void onBackKey() override { finish(false); }

private:
    Node* buttonAt(const Vec2& location);
    void finish(bool leave);
    std::function<void()> _onLeave;
    bool _done = false;
};

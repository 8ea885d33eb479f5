#pragma once
// A panel over the whole game for the moments a child must not get past on
// their own: the game under it holds still, every touch and the back key stop
// here, and closing it gives the game back exactly as it was.
#include <vector>

#include "views/BaseView.h"

class ModalPanel : public BaseView {
public:
    // Above every layer of the game, below the host's own toast and banner.
    static constexpr int kZ = 90000;
    static constexpr const char* kName = "grownup_panel";
    // Ahead of the photo panel (-5) and every other view.
    static constexpr int kTouchPriority = -10;

    // The panel that is open now, if any.
    static ModalPanel* current();
    // Puts the panel over the running scene and stills the game; false when
    // there is no scene or another panel is open already.
    bool show();
    // Gives the game back and removes the panel.
    void close();

    void onExit() override;

protected:
    void registerTouchListener() override;
    virtual void onBackKey() = 0;
    // Panels are drawn for 1024x768 and fitted whole into any frame.
    static float fitScale();
    // The dimming layer over the game.
    void addDim();

private:
    void stillGame(Node* node);
    void resumeGame();
    std::vector<RefPtr<Node>> _stilled;
    RefPtr<EventListenerKeyboard> _keys;
};

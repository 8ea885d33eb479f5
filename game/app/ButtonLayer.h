#pragma once
// The HUD: a settings button that fans out home, music, photo and "common",
// the map button, more games, the mini-game entry, and the pulsing next
// button. It slides out of the way while a tool is dragged.
#include "engine/engine.h"

using namespace engine;

class ButtonLayer : public Layer {
public:
    static ButtonLayer* getInstance();
    const char* getClassName() const override { return "ButtonLayer"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Arranges the HUD for the current scene and closes the fan.
    void changeScene();
    void setNextVisible(bool visible);
    void onDropStartAction();
    void onDropEndAction();

    void onHome(Ref* item);
    void onMap(Ref* item);
    void onNext(Ref* item);
    void onSave(Ref* item);
    void onCommon(Ref* item);
    void onMusicOn(Ref* item);
    void onMusicOff(Ref* item);
    void onSetOn(Ref* item);
    void onSetOff(Ref* item);
    // The fan shut and the HUD in its place at once, with nothing left moving
    // (a test starting fresh).
    void closeFanNow();

    // Made again for the window as it is now: the HUD is built once a run,
    // for the frame size of that moment.
    void rebuild();

    // The mini-game entry takes its slot in the column when it exists.
    void setMiniGameView(Node* view);

    MenuItemImage* getItem(const std::string& name) const;
    Menu* getMainMenu() const { return _mainMenu; }
    Menu* getNextMenu() const { return _nextMenu; }
    Node* getMoreGamesView() const { return _moreGames; }
    Node* getMiniGameView() const { return _miniGame; }
    const Vec2& getHomePosition() const { return _homePosition; }
    bool isFanOpen() const;
    // The right edge of the closed column on the left (settings, map, more
    // games, coins), in world space: a game that moves under the HUD keeps
    // its play right of it.
    float getColumnRight() const;
    // The next button's box at the top of its pulse, in world space; empty
    // while it is hidden.
    Rect getNextReach() const;

private:
    static constexpr int kPulseTag = 77;
    static constexpr float kPulseLow = 0.8f, kPulseHigh = 1.2f;
    MenuItemImage* makeItem(const char* name, const char* picture, void (ButtonLayer::*handler)(Ref*));
    void fanOut(Node* n, const Vec2& to, float angle);
    void fanIn(Node* n, const Vec2& to, float angle, bool hideAfter, bool animate);
    void closeFan(bool animate);
    bool moreGamesShown() const;
    float dy() const;
    void squash(Node* n);

    MenuItemImage *_setOn = nullptr, *_setOff = nullptr, *_home = nullptr, *_musicOn = nullptr,
                  *_musicOff = nullptr, *_next = nullptr, *_save = nullptr, *_common = nullptr, *_map = nullptr;
    Menu* _mainMenu = nullptr;
    Menu* _nextMenu = nullptr;
    Node* _moreGames = nullptr;
    Node* _miniGame = nullptr;
    float _margin = 10;
    Vec2 _homePosition;
    RefPtr<EventListenerTouchOneByOne> _closer;
};

#pragma once
// The buttons that hand the player to the host: more games, rate us, privacy.
#include "views/BaseView.h"

class MoreGamesView : public BaseView {
public:
    static MoreGamesView* create() { return createAutoreleased<MoreGamesView>(); }
    const char* getClassName() const override { return "MoreGamesView"; }
    void onRun() override;
    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    // A sparkle runs round the button's edge, one second a side.
    void addAction();

protected:
    void showLabel();
};

// The HUD's variant, placed by the HUD.
class MoreGamesBtnView : public MoreGamesView {
public:
    static MoreGamesBtnView* create() { return createAutoreleased<MoreGamesBtnView>(); }
    const char* getClassName() const override { return "MoreGamesBtnView"; }
    void onRun() override;
    void changeLanguage() { showLabel(); }
};

class RateUsView : public BaseView {
public:
    static RateUsView* create() { return createAutoreleased<RateUsView>(); }
    const char* getClassName() const override { return "RateUsView"; }
    void onRun() override;
    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};

class YinSiZhengCeHengPingView : public BaseView {
public:
    static YinSiZhengCeHengPingView* create() { return createAutoreleased<YinSiZhengCeHengPingView>(); }
    const char* getClassName() const override { return "YinSiZhengCeHengPingView"; }
    void onRun() override;
    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};

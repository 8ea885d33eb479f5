#pragma once
// The title screen: the keeper waves, the title wobbles, the start button
// pulses, and a tap on it leads to the keeper's hello.
#include "views/BaseView.h"

class HomeView : public BaseView {
public:
    static HomeView* create() { return createAutoreleased<HomeView>(); }
    const char* getClassName() const override { return "HomeView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void addStartAction();
    void addAnimate();
    void onStart();
};

// Every 3 s one of three animal calls; the home screen and the map share it.
void addAnimalCalls(Node* view);

#pragma once
// The animal stickers, one icon each: a tap puts the animal in the middle of
// the stage, a sideways drag lifts it and it lands where the finger lets go.
#include "tools/ListView.h"

class ZhanShiView;

class ZhanShiListView : public ListView {
public:
    static ZhanShiListView* create() { return createAutoreleased<ZhanShiListView>(); }
    const char* getClassName() const override { return "ZhanShiListView"; }
    void onRun() override;
    void onListDropEnded(Touch* touch) override;
    // A cancelled touch places nothing; the lifted picture still goes home.
    void onTouchCancelled(Touch* touch, Event* event) override;
    void addList();
    ZhanShiView* getHall();

private:
    bool _cancelled = false;
};

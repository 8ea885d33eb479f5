#pragma once
// The zoo from above: tap a building to zoom towards it and open its hall.
// A little flag waves on the building entered last.
#include "views/BaseView.h"

class MapView : public BaseView {
public:
    static MapView* create() { return createAutoreleased<MapView>(); }
    const char* getClassName() const override { return "MapView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void addCurrentMap();
    void onSeleteScene(Node* node);

    // The scene a building's tag opens; 0 for none.
    static int sceneForBuilding(int tag);
};

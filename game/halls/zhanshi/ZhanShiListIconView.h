#pragma once
// One animal sticker in the list.
#include "tools/ListIconView.h"

class ZhanShiListIconView : public ListIconView {
public:
    static ZhanShiListIconView* create() { return createAutoreleased<ZhanShiListIconView>(); }
    const char* getClassName() const override { return "ZhanShiListIconView"; }
    // Tapped: the animal goes to the middle of the stage.
    void onClick() override;

    // Only an icon at full opacity is a sticker to place.
    static bool isPlaceable(Node* icon) { return icon && icon->getOpacity() == 255; }
};

#pragma once
// The magnifier's close-up of the lion's mane: bugs crawl in it; each tap
// squashes every bug under the finger. When none is left the close-up
// closes and the hall goes on to the dryer.
#include "views/BaseView.h"

class MengShouShiZiChongZiView : public BaseView {
public:
    static MengShouShiZiChongZiView* create() { return createAutoreleased<MengShouShiZiChongZiView>(); }
    const char* getClassName() const override { return "MengShouShiZiChongZiView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    bool _cleared = false;  // the last bug is gone: the close-up is on its way out
};

#pragma once
// One fruit, or one bomb, falling from above the top edge to below the bottom.
#include "views/BaseView.h"

class ShuiGuoView : public BaseView {
public:
    static ShuiGuoView* create() { return createAutoreleased<ShuiGuoView>(); }
    const char* getClassName() const override { return "ShuiGuoView"; }
    void onRun() override;
    virtual bool getIsZhaDan() { return _isZhaDan; }
    virtual void setIsZhaDan(bool bomb) { _isZhaDan = bomb; }
    // Caught or landed: out of the game's list, its picture gone.
    void onDied();
    Node* picture() { return getChildByName("shuiguo"); }

private:
    bool _isZhaDan = false;
};

#pragma once
// The bird hall's item list: the house's parts or the peacock's fans, with
// a tick under the icons that builds the piece chosen.
#include "halls/feiqin/FeiQinStep.h"
#include "tools/ListView.h"

class FeiQinListView : public ListView {
public:
    static FeiQinListView* create() { return createAutoreleased<FeiQinListView>(); }
    const char* getClassName() const override { return "FeiQinListView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    // Nothing happens when the list is already shown.
    void addList(FEIQIN_LIST list);
    FEIQIN_LIST getList() const { return _list; }

    // The icon pictures of a list, by number (1..).
    static std::string iconPicture(FEIQIN_LIST list, int n);
    static int iconCount(FEIQIN_LIST list);

private:
    FEIQIN_LIST _list = FEIQIN_LIST_NONE;
};

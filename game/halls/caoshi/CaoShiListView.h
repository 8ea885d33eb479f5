#pragma once
// The giraffe's item list: spot patterns or clothes, chosen by kind. The
// clear icon leads both: plain spots again, or the first clothes.
#include "halls/caoshi/CaoShiStep.h"
#include "tools/ListView.h"

class CaoShiListView : public ListView {
public:
    static CaoShiListView* create() { return createAutoreleased<CaoShiListView>(); }
    const char* getClassName() const override { return "CaoShiListView"; }
    void onRun() override;
    // Nothing happens when the kind is already shown.
    void addList(CAOSHI_LIST kind);
    CAOSHI_LIST getKind() const { return _kind; }

    static constexpr int kChoices = 6;

private:
    CAOSHI_LIST _kind = CAOSHI_LIST_NONE;
};

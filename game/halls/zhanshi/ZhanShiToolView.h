#pragma once
// The stage's tray: the camera, and the sparkling backdrops ("lizi", by tag).
#include "tools/ToolView.h"

class ZhanShiToolView : public ToolView {
public:
    static ZhanShiToolView* create() { return createAutoreleased<ZhanShiToolView>(); }
    const char* getClassName() const override { return "ZhanShiToolView"; }
    void onRun() override;
    void onToolClick(Touch* touch) override;
    // The hall's backdrop: one at a time, a new one in place of the old.
    static void addBackdrop(Node* hall, int tag);
    static constexpr const char* kBackdropName = "lizi_par";
};

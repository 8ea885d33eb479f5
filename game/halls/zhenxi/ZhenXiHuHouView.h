#pragma once
// The lemur fell into a thorny bush. Five tools come in turn from the tray:
// tweezers pull the thorns onto a plate, band-aids cover the cuts, the ice
// pack rubs the bumps down, ointment soothes the sore spots, and eye drops
// clear the red eye.
#include "halls/zhenxi/ZhenXiStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class ZhenXiHuHouToolView;

class ZhenXiHuHouView : public HallView<BaseView> {
public:
    static ZhenXiHuHouView* create() { return createAutoreleased<ZhenXiHuHouView>(); }
    const char* getClassName() const override { return "ZhenXiHuHouView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;

    void addPanZi();
    void removePanZi();
    // The lemur's layout node at a path, for the tray.
    Node* part(std::string_view path) { return ui(path); }
    ZhenXiHuHouToolView* getTray() const { return _tray; }

protected:
    void enterStep(int step) override;

private:
    Vec2 _plateHome;
    ZhenXiHuHouToolView* _tray = nullptr;  // our child
};

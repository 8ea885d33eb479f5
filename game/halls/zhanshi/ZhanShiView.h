#pragma once
// The exhibition hall: a photo stage. Drag animal stickers out of the list
// onto the stage, move and mirror them, edit them in the frame, pick a
// sparkling backdrop from the tray, then zoom the camera and take the photo.
// There are no care steps here: the stage is open until the child leaves.
#include "tools/DropView.h"
#include "views/HallView.h"
#include "views/StepMachine.h"

class ZhanShiToolView;
class ZhanShiListView;

class ZhanShiView : public HallView<DropView>, public StageStarter {
public:
    static ZhanShiView* create() { return createAutoreleased<ZhanShiView>(); }
    const char* getClassName() const override { return "ZhanShiView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // The greeting is gone: the tray comes up and the list fills.
    void addStart() override;
    // Places animal n at (x, y) in the stage's "dongwu".
    void addDongWu(int n, float x, float y);
    // The camera opens over the stage; the tray and the list step aside.
    void openCamera();
    // ... and the camera is put away: everything as it was before it opened.
    void closeCamera();
    // The shutter: the photo panel opens on a picture of the stage alone,
    // without the open camera's controls or the stage's camera button.
    void takePhoto();

    ZhanShiToolView* getToolView() const { return _toolView; }
    ZhanShiListView* getListView() const { return _listView; }
    const Vec2& getHomePosition() const { return _home; }

    static constexpr int kAnimals = 14;
    // A touch on the girl that wanders no more than this (each axis) still
    // turns her round.
    static constexpr int kTurnLimit = 10;

protected:
    void enterStep(int) override {}

private:
    Vec2 _touchStart;
    Vec2 _touchLast;
    ZhanShiToolView* _toolView = nullptr;  // our child
    ZhanShiListView* _listView = nullptr;  // our child
    Vec2 _home;
};

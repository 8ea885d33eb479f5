#pragma once
// The close-up of the tiger's open mouth: the bad breath, stains, crumbs,
// holes, tartar, two bad teeth, water, foam and yellow spots the dental
// tools take away, the places of the two new teeth, and the toothbrush the
// child brushes with once it has paste. It takes every touch on it, so the
// hall below never sees one.
#include "tools/DropView.h"

class MengShouLaoHuZuiView : public DropView {
public:
    static MengShouLaoHuZuiView* create() { return createAutoreleased<MengShouLaoHuZuiView>(); }
    const char* getClassName() const override { return "MengShouLaoHuZuiView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void addYa1(int n);
    void addYa2(int n);
    // A node of the mouth by path ("junban", "yashua/yagao"); null if missing.
    Node* item(const char* path);

    // The brush's head, from the finger, in shares of its picture.
    static constexpr Vec2 kBrushHead{0.38f, 0.05f};

private:
    int hallStep();
    void addYa(const char* slot, const char* stem, int n);
};

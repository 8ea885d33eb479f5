#pragma once
// The lion's tray: scissors, shampoo, shower, magnifier, hair dryer and
// comb, one per step. Each tool works at its head, up and left of the
// finger, on the lion's nodes in the hall's layout.
#include <string>

#include "tools/ToolView.h"

class MengShouGuanView;

class MengShouShiZiToolView : public ToolView {
public:
    static MengShouShiZiToolView* create() { return createAutoreleased<MengShouShiZiToolView>(); }
    const char* getClassName() const override { return "MengShouShiZiToolView"; }
    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    void onToolClick(Touch* touch) override;
    void changeStep(int step);

    struct Tool {
        const char* name;
        int step;
        const char* picture;  // while dragged; null for the tool's own
        Vec2 head;            // the working point's share of the picture
    };
    // By the tool's node name; null for the magnifier, which is tapped.
    static const Tool* tool(const std::string& name);
    Node* getTool(const char* name);

private:
    MengShouGuanView* hall();
    Node* lion(const char* path);
    void cut(const Vec2& at);
    void lather(const Vec2& at);
    void rinse(const Vec2& at);
    void dry(const Vec2& at);
    void comb(const Vec2& at);
    void finish(Node* tool, bool done, int next);
};

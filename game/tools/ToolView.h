#pragma once
// A hall's tool tray: a layout whose tools ("tool" > group > tool) are
// picked up with a touch. Each hall's tray decides in four hooks what a drag
// or a tap does in the hall's current step.
#include <string>
#include <vector>

#include "tools/DropView.h"

struct TOOLPOSITION {
    std::string name;  // group name followed by the tool's name
    int tag = 0;
    Vec2 position;
    float rotation = 0;
};

enum TOOL_DROP_TYPE : int { TOOL_DROP_TYPE_TOUCH = 1 };

enum TOOL_COME_ROTAION : int {
    TOOL_COME_ROTAION_DOWN = 3,  // slides out downwards
    TOOL_COME_ROTAION_UP = 4,    // slides in from below
};

class ToolView : public DropView {
public:
    static ToolView* create() { return createAutoreleased<ToolView>(); }
    const char* getClassName() const override { return "ToolView"; }

    virtual bool onToolDropBegan(Touch*) { return false; }
    virtual void onToolDropMoved(Touch*) {}
    virtual void onToolDropEnded(Touch*) {}
    virtual void onToolClick(Touch*) {}
    virtual TOOL_DROP_TYPE getDropType() { return _dropType; }
    virtual void setDropType(TOOL_DROP_TYPE t) { _dropType = t; }

    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void initTool();
    void addComeAction(TOOL_COME_ROTAION direction);
    void addExitAction(TOOL_COME_ROTAION direction);
    void onToolClickShake();

    const std::vector<TOOLPOSITION>& getToolPositions() const { return _toolPositions; }
    const Vec2& getTouchStart() const { return _touchStart; }

    // How far (points, either axis) a finger may wander and still tap.
    static constexpr int kTapLimit = 50;

protected:
    Node* toolRoot();

private:
    Vec2 _touchStart;
    std::vector<TOOLPOSITION> _toolPositions;
    TOOL_DROP_TYPE _dropType = TOOL_DROP_TYPE_TOUCH;
};

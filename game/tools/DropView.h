#pragma once
// Lifts a floating copy of a node that follows the finger (with a trail if
// asked) and flies it back to where it came from.
#include <string>

#include "views/BaseView.h"

class DropView : public BaseView {
public:
    static DropView* create() { return createAutoreleased<DropView>(); }
    const char* getClassName() const override { return "DropView"; }

    virtual Node* getDropNode() { return _dropNode; }
    virtual void setDropNode(Node* n) { _dropNode = n; }
    virtual Sprite* getDropingView() { return _dropingView; }
    virtual void setDropingView(Sprite* s) { _dropingView = s; }

    // How a floating picture is lifted. The drop node is set beforehand.
    struct Lift {
        std::string picture = "";  // an image path, or "" to copy the drop node
        bool keepVisible = false;  // leave the node and its shadow in the tray
        float rotation = 0;        // resting rotation, degrees
        float scale = 1.2f;        // times the node's own scale on screen
        bool streak = false;       // a white trail behind it
    };
    void onDropBegin(Touch* touch, const Lift& lift);
    void onDropMove(Touch* touch);
    void onDropEnd(Touch* touch);
    // A detached copy of one node for the floating picture.
    Node* addReaderDropView(Node* source);

    MotionStreak* getStreak() const { return _streak; }
    void onExit() override;

protected:
    void removeStreak();
    MotionStreak* _streak = nullptr;  // on the effect layer, not owned

private:
    Node* _dropNode = nullptr;
    Sprite* _dropingView = nullptr;  // on the effect layer, not owned
};

#pragma once
// Lifts a floating copy of a node that follows the finger (with a trail if
// asked) and flies it back to where it came from. The picture and the trail
// sit on the effect layer, which a scene switch clears at once: the view
// keeps a reference of its own to each, so it never reads a freed one.
#include <string>

#include "views/BaseView.h"

class DropView : public BaseView {
public:
    static DropView* create() { return createAutoreleased<DropView>(); }
    const char* getClassName() const override { return "DropView"; }

    virtual Node* getDropNode() { return _dropNode; }
    virtual void setDropNode(Node* n) { _dropNode = n; }
    virtual Sprite* getDropingView() { return _dropingView.get(); }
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

    // Where a dragged tool acts: `share` of the floating picture's size away
    // from the finger, leftwards and upwards (each tool has its own).
    Vec2 getWorkingPoint(Touch* touch, const Vec2& share);
    // The floating picture is up and still in the effect layer.
    bool isDropping();

    MotionStreak* getStreak() const { return _streak.get(); }
    void onExit() override;

protected:
    void removeStreak();

private:
    Node* _dropNode = nullptr;              // a node of ours
    RefPtr<Sprite> _dropingView;            // on the effect layer
    RefPtr<MotionStreak> _streak;           // on the effect layer
};

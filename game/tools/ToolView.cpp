/*
 * Runs a tool tray: it records where the layout's tools rest when the view enters, sorts touches
 * into drags and taps, and slides the tray in and out. A touch on a tool is offered to
 * onToolDropBegan(). If that accepts, the click node is cleared, and an empty click node is how
 * the move and end handlers recognise a drag; one still set means a possible tap. initTool() puts
 * tools back from the positions recorded in onEnter(), so the view must have entered first.
 */
#include "tools/ToolView.h"

#include <cmath>
#include <cstdlib>

#include "fx/SoundManager.h"
#include "views/ScreenScale.h"

Node* ToolView::toolRoot() { return getUINode() ? getUINode()->getChildByName("tool") : nullptr; }

void ToolView::onEnter() {
    setDropType(TOOL_DROP_TYPE_TOUCH);
    DropView::onEnter();
    // Entering again rebuilds the list instead of adding duplicates, so the resting places are
    // wherever the tools stand at that moment.
    _toolPositions.clear();
    Node* root = toolRoot();
    if (!root) return;
    for (Node* group : root->getChildren())
        for (Node* tool : group->getChildren())
            _toolPositions.push_back({group->getName() + tool->getName(), tool->getTag(), tool->getPosition(),
                                      tool->getRotation()});
}

bool ToolView::onTouchBegan(Touch* touch, Event*) {
    _touchStart = touch->getLocation();
    setClickNode(nullptr);
    // A closed or leaving tray claims no touch. The click node was cleared above, so no tool from
    // an earlier touch lingers.
    if (getIsClose()) return false;
    Node* root = toolRoot();
    if (!root) return false;
    Node* hit = nullptr;
    for (Node* group : root->getChildren()) {
        // Groups are tried in child order and the first with a hit wins, while inside a group the
        // last tool wins.
        const auto& tools = group->getChildren();
        // Later tools are drawn on top, so they are found first.
        for (auto it = tools.rbegin(); it != tools.rend() && !hit; ++it) {
            Node* t = *it;
            if (t->getName() == "noclick" || t->getName() == "yingzi") continue;
            if (getIsClickNode(t, touch->getLocation())) hit = t;
        }
        if (hit) break;
    }
    if (!hit) return false;
    setClickNode(hit);
    // The hook runs while the click node still holds the tool, so an override can read which one
    // was touched. Clearing it afterwards turns the gesture into a drag.
    if (getDropType() == TOOL_DROP_TYPE_TOUCH && onToolDropBegan(touch)) setClickNode(nullptr);
    return true;
}

void ToolView::onTouchMoved(Touch* touch, Event*) {
    if (!getClickNode()) onToolDropMoved(touch);
}

void ToolView::onTouchEnded(Touch* touch, Event*) {
    if (!getClickNode()) {
        onToolDropEnded(touch);
        return;
    }
    // Only the start and end points count, not the path between. The cast drops the fraction, so a
    // drift of 50.9 points still taps and 51 does not.
    const Vec2 d = touch->getLocation() - _touchStart;
    if (std::abs(static_cast<int>(d.x)) > kTapLimit || std::abs(static_cast<int>(d.y)) > kTapLimit) return;
    // The background piece claims the touch in onTouchBegan() but makes no sound and no click.
    if (getClickNode()->getName() == "bg") return;
    SoundManager::getInstance()->playEffect("click_btn.mp3");
    onToolClick(touch);
}

void ToolView::initTool() {
    Node* root = toolRoot();
    if (!root) return;
    for (Node* group : root->getChildren()) {
        for (Node* tool : group->getChildren()) {
            tool->stopAllActions();
            tool->setVisible(true);
            tool->setOpacity(255);
            const std::string name = group->getName() + tool->getName();
            // Name and tag must both match, and the first record wins. A tool without a record is
            // still stopped, shown and made opaque, but keeps its position, rotation and colour.
            for (const TOOLPOSITION& p : _toolPositions) {
                if (p.name == name && p.tag == tool->getTag()) {
                    tool->setPosition(p.position);
                    tool->setRotation(p.rotation);
                    tool->setColor(Color3B::WHITE);
                    break;
                }
            }
        }
    }
    // Boxes drawn in two states: "...kai" open, "...guan" closed.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    // This needs a second pass because the first one shows every tool, shadows included, and would
    // undo what is hidden here.
    for (Node* group : root->getChildren()) {
        for (Node* tool : group->getChildren()) {
            const std::string& n = tool->getName();
            if (n.size() <= 3) continue;
            // Only a four-character name stays visible: "1kai" is shown, while "10kai" has five
            // characters and is hidden.
            if (endsWith(n, "kai")) tool->setVisible(n.size() == 4);
            else if (endsWith(n, "guan")) tool->setVisible(true);
            else continue;
            if (Node* shadow = getYingZi(tool)) shadow->setVisible(tool->isVisible());
        }
    }
}

void ToolView::addComeAction(TOOL_COME_ROTAION direction) {
    setVisible(true);
    stopAllActions();
    if (direction != TOOL_COME_ROTAION_UP) return;
    setPositionY(-400 * screen::fullScaleY());
    // The close flag is lifted only when the slide lands, so after an exit the tray takes no
    // touches while it is still moving in.
    runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, Vec2(0, 0))),
                               CallFunc::create([this] { setIsClose(false); })));
}

void ToolView::addExitAction(TOOL_COME_ROTAION direction) {
    // Set before the direction check, so touches are refused at once, whichever direction is
    // passed.
    setIsClose(true);
    stopAllActions();
    if (direction != TOOL_COME_ROTAION_DOWN) return;
    setPosition(0, 0);
    runAction(Sequence::create(
        EaseBackIn::create(MoveTo::create(0.5f, Vec2(0, -400 * screen::fullScaleY()))),
        Hide::create()));
}

void ToolView::onToolClickShake() {
    // The swing between -15 and 15 degrees has no end of its own. initTool() stops it and restores
    // the recorded rotation.
    if (Node* n = getClickNode())
        n->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.5f, -15), RotateTo::create(0.5f, 15))));
}

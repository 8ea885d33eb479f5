/*
 * Runs the photo stage: it loads the scene, lets the child place and drag stickers, and switches
 * between editing and the camera. The tray and the list are made hidden and wait for addStart();
 * after that a tap or a drop adds animals to dongwu. A touch picks one node, which the move and
 * the end then work on. openCamera() and closeCamera() belong together: what the first hides and
 * the camera zooms, the second brings back.
 */
#include "halls/zhanshi/ZhanShiView.h"

#include <cstdlib>
#include <string>

#include "app/ButtonLayer.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "halls/zhanshi/ZhanShiListView.h"
#include "halls/zhanshi/ZhanShiToolView.h"
#include "halls/zhanshi/ZhanShiZhaoXiangView.h"
#include "tools/OperateView.h"
#include "tools/SelectOperateManager.h"
#include "views/DuiHuaView.h"
#include "views/ScreenScale.h"

namespace {
// The greeting starts the stage itself (addStart); it hands no step back.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 1, kKeepStep},
};
}  // namespace

std::span<const HandBackRow> ZhanShiView::getHandBack() const { return kHandBack; }

void ZhanShiView::onRun() {
    loadLayouts({.file = "6_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "6.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .timeline = true, .loop = true});
    if ((_toolView = ZhanShiToolView::create())) {
        addChild(_toolView);
        _toolView->setVisible(false);
    }
    if ((_listView = ZhanShiListView::create())) {
        addChild(_listView);
        _listView->setVisible(false);
    }
    SoundManager::getInstance()->playEffect("hecai.mp3");
    // Kept for closeCamera(), which puts the stage back here.
    if (getUINode()) _home = getUINode()->getPosition();
    after(1.5f, [this] {
        if (ZhanShiDuiHuaView* hello = ZhanShiDuiHuaView::create()) {
            addChild(hello);
            hello->addDuiHua(1);
        }
    });
}

void ZhanShiView::addStart() {
    if (_toolView) _toolView->addComeAction(TOOL_COME_ROTAION_UP);
    if (_listView) _listView->addList();
}

void ZhanShiView::addDongWu(int n, float x, float y) {
    Node* stage = ui("dongwu");
    if (!stage) return;
    Sprite* animal = Sprite::create("ert_6/ert_dongwu" + std::to_string(n) + ".png");
    if (!animal) return;
    animal->setTag(n);
    animal->setPosition(x, y);
    stage->addChild(animal);
    // Each new sticker goes on top of the stack the frame reorders.
    OperateView::addZorder(animal);
    ParManager::getInstance()->addHuanZhuangParticle(animal, true);
}

bool ZhanShiView::onTouchBegan(Touch* touch, Event*) {
    // _touchLast follows the finger for dragging; _touchStart stays, to measure the whole way when
    // the touch ends.
    _touchStart = _touchLast = touch->getLocation();
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    if (Node* camera = ui("zhaoxiang"); camera && getIsClickNode(camera, at)) {
        setClickNode(camera);
    } else if (Node* girl = ui("girl"); girl && getIsClickNode(girl, at)) {
        setClickNode(girl);
    } else if (Node* stage = ui("dongwu")) {
        // The one drawn on top is found first.
        const std::vector<Node*> animals = stage->getChildren();
        for (auto it = animals.rbegin(); it != animals.rend(); ++it)
            if (getIsClickNode(*it, at)) {
                setClickNode(*it);
                SelectOperateManager::getInstance()->addOperate(*it);
                break;
            }
    }
    // Returning false means no moves and no end come here for this touch.
    return getClickNode() != nullptr;
}

void ZhanShiView::onTouchMoved(Touch* touch, Event*) {
    Node* n = getClickNode();
    if (!n || !n->getParent()) return;
    const bool animal = n->getParent() == ui("dongwu");
    if (!animal && n != ui("girl")) return;
    Node* parent = n->getParent();
    // Both points go through the parent's coordinates, so the node keeps up with the finger at any
    // scale: with the parent shown at half size, ten units on screen become twenty here.
    const Vec2 by = parent->convertToNodeSpace(touch->getLocation()) - parent->convertToNodeSpace(_touchLast);
    n->setPosition(n->getPosition() + by);
    _touchLast = touch->getLocation();
    // The edit frame does not follow by itself and has to be moved along with its animal.
    if (animal)
        if (OperateView* frame = SelectOperateManager::getInstance()->getOperate())
            frame->placeAt(ParManager::worldPositionOf(n));
}

void ZhanShiView::onTouchEnded(Touch* touch, Event*) {
    Node* n = getClickNode();
    setClickNode(nullptr);
    if (!n) return;
    if (n == ui("girl")) {
        const Vec2 d = touch->getLocation() - _touchStart;
        // The casts drop the fraction before the comparison: a way of (10.9, -4) still mirrors
        // her, (11, 0) does not.
        if (std::abs(static_cast<int>(d.x)) <= kTurnLimit && std::abs(static_cast<int>(d.y)) <= kTurnLimit)
            n->setScaleX(-n->getScaleX());
    } else if (n == ui("zhaoxiang")) {
        openCamera();
    }
}

void ZhanShiView::openCamera() {
    // The stage's own camera still shows under the open camera: a second
    // one would stay behind when the first is put away.
    for (Node* c : getChildren())
        if (dynamic_cast<ZhanShiZhaoXiangView*>(c)) return;
    SelectOperateManager::getInstance()->removeSelectOperate();
    if (_toolView) _toolView->setVisible(false);
    if (_listView) _listView->setVisible(false);
    if (ZhanShiZhaoXiangView* camera = ZhanShiZhaoXiangView::create()) addChild(camera);
}

void ZhanShiView::closeCamera() {
    if (_toolView) _toolView->setVisible(true);
    if (_listView) _listView->setVisible(true);
    // The camera adds its zoom to these scales, so setting the bare scales undoes it however far
    // it went.
    if (Node* bg = getUIBgNode()) bg->setScale(screen::bigScale());
    if (Node* stage = getUINode()) {
        stage->setScale(screen::smallScale());
        stage->setPosition(_home);
    }
}

void ZhanShiView::takePhoto() {
    // Whatever a child presses stays out of the picture, as the HUD does.
    std::vector<Node*> controls;
    // Only what is visible now is collected, so the last loop cannot show something that was
    // hidden before. The tray and the list are not gathered here: openCamera() has already hidden
    // them.
    for (Node* c : getChildren())
        if (dynamic_cast<ZhanShiZhaoXiangView*>(c) && c->isVisible()) controls.push_back(c);
    if (Node* button = ui("zhaoxiang"); button && button->isVisible()) controls.push_back(button);
    for (Node* c : controls) c->setVisible(false);
    // Has to run between the two loops, while the controls are hidden.
    ButtonLayer::getInstance()->onSave(nullptr);
    for (Node* c : controls) c->setVisible(true);
}

/*
 * Keeps at most one editing frame open by closing the current one before another is made, even
 * when the new decoration is null.
 */
#include "tools/SelectOperateManager.h"

#include "fx/ParManager.h"
#include "tools/OperateView.h"
#include "views/Stage.h"

SelectOperateManager* SelectOperateManager::getInstance() {
    static SelectOperateManager* s = new SelectOperateManager();
    return s;
}

void SelectOperateManager::addOperate(engine::Node* decoration) {
    removeSelectOperate();
    if (!decoration) return;
    OperateView* frame = OperateView::create();
    if (!frame) return;
    frame->setZhuangShi(decoration);
    stage::effectLayer()->addChild(frame);
    // The frame must already have its parent, since placeAt() converts between world and node
    // space.
    frame->placeAt(ParManager::worldPositionOf(decoration));
    _operate = frame;
}

void SelectOperateManager::removeSelectOperate() {
    // Leaving the screen clears the pointer (onExit).
    if (_operate) _operate->removeFromParent();
    _operate = nullptr;
}

/*
 * Fills the sticker list and turns a finished drag into an animal on the hall's stage. The icons
 * come only with addList(), not with onRun(); a released icon is then handed to the hall by its
 * number.
 */
#include "halls/zhanshi/ZhanShiListView.h"

#include <string>

#include "fx/ReaderManager.h"
#include "halls/zhanshi/ZhanShiListIconView.h"
#include "halls/zhanshi/ZhanShiView.h"

void ZhanShiListView::onRun() {
    if (Node* layout = ReaderManager::getNodeFromStudio("list.csb", ALIGN_MIDDLE_RIGHT, SCALE_FIT)) {
        setUINode(layout);
        addChild(layout);
    }
}

ZhanShiView* ZhanShiListView::getHall() { return dynamic_cast<ZhanShiView*>(getParent()); }

void ZhanShiListView::addList() {
    std::vector<ListIconView*> icons;
    for (int n = 1; n <= ZhanShiView::kAnimals; ++n) {
        ZhanShiListIconView* icon = ZhanShiListIconView::create();
        if (!icon) continue;
        icon->setIconNum(n);
        icon->setListView(this);
        icon->addFile("ert_6/ert_dwui" + std::to_string(n) + ".png", 1);
        icon->retain();
        icons.push_back(icon);
    }
    addIconView(&icons, LIST_DIRECTION_VERTICAL);
    setListVisible(true);
    playEndSlideStart();
    setIsDroped(true);
}

void ZhanShiListView::onListDropEnded(Touch* touch) {
    Node* icon = getDropNode();
    ZhanShiView* hall = getHall();
    Node* stage = hall ? hall->getUINode() : nullptr;
    stage = stage ? stage->getChildByName("dongwu") : nullptr;
    if (icon && stage && !_cancelled && ZhanShiListIconView::isPlaceable(icon)) {
        // addDongWu() wants a point in dongwu's own coordinates, not on the screen.
        const Vec2 at = stage->convertToNodeSpace(touch->getLocation());
        if (auto* sticker = dynamic_cast<ListIconView*>(icon)) hall->addDongWu(sticker->getIconNum(), at.x, at.y);
    }
    ListView::onListDropEnded(touch);
}

void ZhanShiListView::onTouchCancelled(Touch* touch, Event* event) {
    // Up only during the base call: should that end the drag through onListDropEnded(), nothing is
    // placed, and the next drag starts with the flag down.
    _cancelled = true;
    ListView::onTouchCancelled(touch, event);
    _cancelled = false;
}

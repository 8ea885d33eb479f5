/*
 * Turns a tap on a list icon into a stored brush pattern or a change of clothes, finding the hall
 * as the list's parent.
 */
#include "halls/caoshi/CaoShiListIconView.h"

#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiLuToolView.h"
#include "paint/DrawManager.h"
#include "state/DataManager.h"

void CaoShiListIconView::onClick() {
    Node* list = getListView();
    auto* hall = list ? dynamic_cast<CaoShiGuanView*>(list->getParent()) : nullptr;
    const int n = getIconNum();
    if (getIconStyle() == CAOSHI_LIST_HUABI) {
        DataManager::getInstance()->setLuHuaBi(n < 1 ? 1 : n);
        // Picking a real pattern leaves the painting as it is; only icon 0 goes on to wipe it.
        if (n >= 1) return;
        DrawManager::getInstance()->clearDrawImage(CaoShiLuToolView::kSpots);
        if (auto* spots = hall ? dynamic_cast<Sprite*>(hall->node("lu/bandian")) : nullptr)
            spots->setTexture(CaoShiLuToolView::kSpots);
    } else if (getIconStyle() == CAOSHI_LIST_YIFU && hall) {
        hall->addLuYiFu(n < 1 ? 1 : n);
    }
}

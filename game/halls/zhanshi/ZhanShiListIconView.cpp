/*
 * A tap on a full-opacity icon asks the hall, through the list, to place the icon's animal.
 */
#include "halls/zhanshi/ZhanShiListIconView.h"

#include "halls/zhanshi/ZhanShiListView.h"
#include "halls/zhanshi/ZhanShiView.h"

void ZhanShiListIconView::onClick() {
    if (!isPlaceable(this)) return;
    auto* list = dynamic_cast<ZhanShiListView*>(getListView());
    if (ZhanShiView* hall = list ? list->getHall() : nullptr) hall->addDongWu(getIconNum(), 512, 384);
}

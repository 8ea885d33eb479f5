/*
 * Turns a tap on an icon into a stored variant and a preview in the hall, found as the parent of
 * the icon's list. The icon's style decides whether the house or the peacock is meant.
 */
#include "halls/feiqin/FeiQinListIconView.h"

#include "halls/feiqin/FeiQinGuanView.h"
#include "state/DataManager.h"

void FeiQinListIconView::onClick() {
    Node* list = getListView();
    auto* hall = dynamic_cast<FeiQinGuanView*>(list ? list->getParent() : nullptr);
    // A tap on the list while it slides away must not start a second build.
    if (!hall || !FeiQinGuanView::isChoosing(hall->getStep())) return;
    const int variant = getIconNum() > 0 ? getIconNum() : 1;
    const int style = getIconStyle();
    if (style >= FEIQIN_LIST_DIJI && style <= FEIQIN_LIST_MEN) {
        // Stored before the preview is asked for, since the preview shows the variant last chosen.
        DataManager::getInstance()->setMaoTouYingFangZi(variant);
        hall->addFangZiYuLan();
    } else if (style >= FEIQIN_LIST_YUMAO1 && style <= FEIQIN_LIST_YUMAO3) {
        DataManager::getInstance()->setKongQueYuMao(variant);
        hall->addChiBangYuLan();
    }
}

/*
 * Loads the list's panel and fills it with the icons of one kind, each carrying the number and
 * kind that its onClick later reads.
 */
#include "halls/caoshi/CaoShiListView.h"

#include "fx/ReaderManager.h"
#include "halls/caoshi/CaoShiListIconView.h"

void CaoShiListView::onRun() {
    if (Node* layout = ReaderManager::getNodeFromStudio("list.csb", ALIGN_MIDDLE_RIGHT, SCALE_FIT)) {
        setUINode(layout);
        addChild(layout);
    }
}

void CaoShiListView::addList(CAOSHI_LIST kind) {
    if (kind == _kind) return;
    _kind = kind;
    const bool known = kind == CAOSHI_LIST_HUABI || kind == CAOSHI_LIST_YIFU;
    std::vector<ListIconView*> icons;
    // A known kind runs n from 0 to 6, the clear icon and six choices; any other kind gets the
    // clear icon alone.
    for (int n = 0; n <= (known ? kChoices : 0); ++n) {
        CaoShiListIconView* icon = CaoShiListIconView::create();
        if (!icon) continue;
        // create() returns an autoreleased icon, so it is retained here.
        icon->retain();
        if (n == 0) {
            icon->addFile("clear.png", 1);
        } else {
            icon->setIconName(kind == CAOSHI_LIST_HUABI ? "icon_lu_huabi" : "icon_lu_yifu");
            const std::string stem = kind == CAOSHI_LIST_HUABI ? "ert_1/ert_changjinglu/ui/ert_bandian_ui"
                                                               : "ert_1/ert_changjinglu/ui/ert_yifu_ui";
            // Choice 3 of the patterns loads ert_bandian_ui3.png.
            icon->addFile(stem + std::to_string(n) + ".png", 1);
            icon->setIsClickFlag(ListIconView::MARK_UNDER);
        }
        icon->setIconNum(n);
        icon->setIconStyle(kind);
        icon->setListView(this);
        icons.push_back(icon);
    }
    showIcons(icons);
}

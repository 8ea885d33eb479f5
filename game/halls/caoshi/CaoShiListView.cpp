#include "halls/caoshi/CaoShiListView.h"

#include "fx/ReaderManager.h"

void CaoShiListView::onRun() {
    if (Node* layout = ReaderManager::getNodeFromStudio("list.csb", ALIGN_MIDDLE_RIGHT, SCALE_FIT)) {
        setUINode(layout);
        addChild(layout);
    }
}

void CaoShiListView::addList(CAOSHI_LIST kind) {
    if (kind == _kind) return;
    _kind = kind;
    // The clear icon leads every list; the patterns and clothes after it come
    // with the giraffe's care, so for now a list is a lone icon and hides.
    std::vector<ListIconView*> icons;
    if (ListIconView* clear = ListIconView::create()) {
        clear->retain();
        clear->addFile("clear.png", 1);
        clear->setIconNum(0);
        clear->setIconStyle(kind);
        clear->setListView(this);
        icons.push_back(clear);
    }
    showIcons(icons);
}

/*
 * Fills the bird hall's list from a table of pictures and turns a tap on the tick into the hall's
 * next step. Each icon carries its number, its list and a pointer back here, which is how a tap on
 * it later finds the hall. The tick goes by the hall's current step and not by the list on show,
 * so the hall has to open the list that belongs to its step.
 */
#include "halls/feiqin/FeiQinListView.h"

#include "fx/ReaderManager.h"
#include "halls/feiqin/FeiQinGuanView.h"
#include "halls/feiqin/FeiQinListIconView.h"

namespace {
struct ListIcons {
    FEIQIN_LIST list;
    const char* folder;  // + number + ".png"
    const char* name;
    int count;
};
// The three fans share one folder and one set of five pictures; only the list value differs, and
// the icons carry it as their style.
constexpr ListIcons kLists[] = {
    {FEIQIN_LIST_DIJI, "ert_2/ert_maotouying/ui/ert_diji_ui", "icon_maotouying_diji", 6},
    {FEIQIN_LIST_ZHUTI, "ert_2/ert_maotouying/ui/ert_zhuti_ui", "icon_maotouying_zhuti", 6},
    {FEIQIN_LIST_WUDING, "ert_2/ert_maotouying/ui/ert_wuding_ui", "icon_maotouying_wuding", 6},
    {FEIQIN_LIST_ZHUANGSHI, "ert_2/ert_maotouying/ui/ert_zhuangshi_ui", "icon_maotouying_zhuangshi", 6},
    {FEIQIN_LIST_MEN, "ert_2/ert_maotouying/ui/ert_men_ui", "icon_maotouying_men", 6},
    {FEIQIN_LIST_YUMAO1, "ert_2/ert_kongque/ert_ui/ert_yumao_ui", "icon_kongque_yumao", 5},
    {FEIQIN_LIST_YUMAO2, "ert_2/ert_kongque/ert_ui/ert_yumao_ui", "icon_kongque_yumao", 5},
    {FEIQIN_LIST_YUMAO3, "ert_2/ert_kongque/ert_ui/ert_yumao_ui", "icon_kongque_yumao", 5},
};

const ListIcons* find(FEIQIN_LIST list) {
    for (const ListIcons& l : kLists)
        if (l.list == list) return &l;
    return nullptr;
}

// Steps in which the tick builds what is chosen, and the step it leads to.
constexpr int kNext[][2] = {
    {FEIQIN_STEP_DIJI, FEIQIN_STEP_DIJI_BUILD},     {FEIQIN_STEP_ZHUTI, FEIQIN_STEP_ZHUTI_BUILD},
    {FEIQIN_STEP_WUDING, FEIQIN_STEP_WUDING_BUILD}, {FEIQIN_STEP_ZHUANGSHI, FEIQIN_STEP_ZHUANGSHI_BUILD},
    {FEIQIN_STEP_MEN, FEIQIN_STEP_MEN_BUILD},       {FEIQIN_STEP_YUMAO1, FEIQIN_STEP_YUMAO1_ON},
    {FEIQIN_STEP_YUMAO2, FEIQIN_STEP_YUMAO2_ON},    {FEIQIN_STEP_YUMAO3, FEIQIN_STEP_YUMAO3_ON},
};
}  // namespace

// The foundation's icon 3 gives "ert_2/ert_maotouying/ui/ert_diji_ui3.png". A list without a row
// gives an empty string; the number itself is not checked against the count.
std::string FeiQinListView::iconPicture(FEIQIN_LIST list, int n) {
    const ListIcons* l = find(list);
    return l ? std::string(l->folder) + std::to_string(n) + ".png" : std::string();
}

int FeiQinListView::iconCount(FEIQIN_LIST list) {
    const ListIcons* l = find(list);
    return l ? l->count : 0;
}

void FeiQinListView::onRun() {
    if (Node* layout = ReaderManager::getNodeFromStudio("2_list.csb", ALIGN_MIDDLE_RIGHT, SCALE_FIT)) {
        setUINode(layout);
        addChild(layout);
    }
}

bool FeiQinListView::onTouchBegan(Touch* touch, Event* event) {
    Node* next = getUINode() ? getUINode()->getChildByName("next") : nullptr;
    if (next && getIsClickNode(next, touch->getLocation())) {
        // The hall below may still see the touch: the tick is not claimed.
        if (auto* hall = dynamic_cast<FeiQinGuanView*>(getParent()))
            for (const auto& row : kNext)
                if (hall->getStep() == row[0]) {
                    // From FEIQIN_STEP_DIJI (7) the tick leads to FEIQIN_STEP_DIJI_BUILD (8). In a
                    // step without a row, such as a build step, the tick does nothing.
                    hall->changeStep(row[1]);
                    break;
                }
        return false;
    }
    return ListView::onTouchBegan(touch, event);
}

void FeiQinListView::addList(FEIQIN_LIST list) {
    // A fresh view holds FEIQIN_LIST_NONE, so the first real list always passes.
    if (list == _list) return;
    _list = list;
    std::vector<ListIconView*> icons;
    auto add = [&](int n, const std::string& picture, const char* name) {
        FeiQinListIconView* icon = FeiQinListIconView::create();
        if (!icon) return;
        icon->retain();
        icon->addFile(picture, 1);
        icon->setIconNum(n);
        icon->setIconStyle(list);
        icon->setListView(this);
        if (name) {
            icon->setIconName(name);
            icon->setFileName(picture);
            icon->setIsClickFlag(ListIconView::MARK_UNDER);
        }
        icons.push_back(icon);
    };
    // Number 0 marks the clear icon, which a tap turns into variant 1. It gets no name and no
    // mark.
    add(0, "clear.png", nullptr);
    if (const ListIcons* l = find(list))
        for (int n = 1; n <= l->count; ++n) add(n, iconPicture(list, n), l->name);
    showIcons(icons);
}

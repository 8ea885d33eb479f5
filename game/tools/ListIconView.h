#pragma once
// One icon of an item list: its picture, which item it stands for, and the
// selection mark it shows when chosen. Each hall's icon applies the choice in
// onClick().
#include <string>

#include "views/BaseView.h"

class ListIconView : public BaseView {
public:
    static ListIconView* create() { return createAutoreleased<ListIconView>(); }
    const char* getClassName() const override { return "ListIconView"; }

    // Which selection mark a chosen icon shows.
    enum ClickFlag : int { MARK_NONE = 0, MARK_HALO = 1, MARK_UNDER = 2 };

    virtual void onClick(Vec2 /*touchPoint*/) {}
    virtual void onClick() {}

    virtual int getIconNum() { return _iconNum; }
    virtual void setIconNum(int n) { _iconNum = n; }
    virtual int getIconStyle() { return _iconStyle; }
    virtual void setIconStyle(int s) { _iconStyle = s; }
    virtual Node* getListView() { return _listView; }
    virtual void setListView(Node* v) { _listView = v; }
    virtual int getIsClickFlag() { return _clickFlag; }
    virtual void setIsClickFlag(int f) { _clickFlag = f; }
    virtual std::string getFileName() { return _fileName; }
    virtual void setFileName(std::string f) { _fileName = std::move(f); }
    virtual std::string getIconName() { return _iconName; }
    virtual void setIconName(std::string n) { _iconName = std::move(n); }

    // Adds a picture. The first one is "icon" and sizes the icon: its
    // picture and a margin around it.
    void addFile(const std::string& file, float scale);
    // Puts on this icon's mark when it is the chosen one, else takes it off.
    void onClickEffect(bool selected);

private:
    int _iconNum = 0;
    int _iconStyle = 0;
    Node* _listView = nullptr;  // the list showing us; not owned
    int _clickFlag = MARK_NONE;
    std::string _fileName;
    std::string _iconName;
};

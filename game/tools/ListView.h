#pragma once
// A panel that slides in at the side with a scrolling column of icons. A tap
// marks the icon and calls its onClick(); where allowed, a clear sideways move
// lifts a copy of the icon out of the list, and the hall's list decides what
// the drop does.
//
// The list hands its touches to the table itself, at fixed priority -1, ahead
// of the views below it.
#include <vector>

#include "engine/ui/TableView.h"
#include "tools/DropView.h"
#include "tools/ListIconView.h"

enum LIST_DIRECTION : int { LIST_DIRECTION_VERTICAL = 1 };

class ListView : public DropView, public TableViewDataSource, public TableViewDelegate {
public:
    static ListView* create() { return createAutoreleased<ListView>(); }
    ~ListView() override;
    const char* getClassName() const override { return "ListView"; }

    virtual void onListDropBegan(Touch* touch);
    virtual void onListDropMoved(Touch* touch);
    // A hall's list acts on the drop first, then calls this, which sends the
    // hidden copy back to its cell.
    virtual void onListDropEnded(Touch* touch);
    void scrollViewDidScroll(TableView*) override {}
    Size tableCellSizeForIndex(TableView* table, int idx) override;
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override;
    int numberOfCellsInTableView(TableView* table) override;
    void tableCellTouched(TableView* table, TableViewCell* cell) override;
    virtual bool getIsDroped() { return _droped; }
    virtual void setIsDroped(bool d) { _droped = d; }

    // Takes over the caller's reference on each icon and builds a new table.
    void addIconView(std::vector<ListIconView*>* icons, LIST_DIRECTION direction);
    // What every hall does with a fresh set of icons: a list of two or more
    // is shown and scrolls open; a lone icon is no choice, so the list hides
    // (and the icon is let go).
    void showIcons(std::vector<ListIconView*> icons);
    void setListVisible(bool show);
    void playEndSlideStart();

    // How far (times the layout's scale) a finger goes sideways to lift.
    static constexpr float kDragOut = 60;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    TableView* getTableView() const { return _table; }
    const std::vector<ListIconView*>& getIcons() const { return _icons; }
    ListIconView* getTouchedIcon() const { return _touchedIcon; }
    // Where the list waits, just off to the right.
    Vec2 hiddenPosition();

protected:
    void registerTouchListener() override;

private:
    Size getIconSize(int idx);
    Node* area();  // "quyu", where the table goes
    void releaseIcons();
    static bool isShown(ListIconView* icon);

    std::vector<ListIconView*> _icons;  // one reference each
    Vec2 _touchPoint;
    ListIconView* _touchedIcon = nullptr;
    bool _placed = false;
    TableView* _table = nullptr;  // a child of "quyu"
    LIST_DIRECTION _direction = LIST_DIRECTION_VERTICAL;
    bool _droped = false;
};

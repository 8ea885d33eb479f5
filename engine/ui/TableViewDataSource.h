#pragma once
// What a TableView asks of the screen that owns it, and what it tells it.
#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    // A cell for the index: a new one, or a spare from table->dequeueCell().
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A tap on a cell: the finger went down and up on it without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The content moved (dragging, gliding, bouncing or animating).
    virtual void scrollViewDidScroll(TableView*) {}
};

}  // namespace engine

#pragma once
// One row of a TableView. The table sets its index; a cell that has scrolled
// out of sight goes back to the table's spare cells with index -1.
#include "engine/base/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    const char* getClassName() const override { return "TableViewCell"; }
    int getIdx() const { return _idx; }
    void setIdx(int i) { _idx = i; }
    void reset() { _idx = -1; }

private:
    int _idx = -1;
};

}  // namespace engine

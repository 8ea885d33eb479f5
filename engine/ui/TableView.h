#pragma once
// A vertically scrolling list of cells, first cell at the top, clipped to its
// own rectangle. Only the cells in sight are on the scene graph; the others
// wait as spares. The finger drags the list, a fling glides on and slows
// down, and a list pulled past either end springs back. A tap on a cell
// reaches the delegate only when the finger did not scroll.
//
// The content offset is the position of the inner container: the smallest
// offset shows the first cells, the largest the last.
#include <map>
#include <vector>

#include "engine/base/Node.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

namespace engine {

class EventListenerTouchOneByOne;

class TableView : public Node {
public:
    // How far (in screen points) a finger may wander and still tap.
    static constexpr float kTapSlop = 10;

    static TableView* create(TableViewDataSource* source, const Size& viewSize);
    ~TableView() override;
    bool init(TableViewDataSource* source, const Size& viewSize);
    const char* getClassName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* s) { _source = s; }
    TableViewDataSource* getDataSource() const { return _source; }
    void setDelegate(TableViewDelegate* d) { _delegate = d; }
    TableViewDelegate* getDelegate() const { return _delegate; }

    // The visible rectangle (also the node's content size).
    void setViewSize(const Size& s);
    const Size& getViewSize() const { return _contentSize; }
    // Holds the cells; its content size is the whole list.
    Node* getContainer() const { return _container; }

    // Asks the data source again for the count and the sizes, and rebuilds
    // the cells in sight. The distance scrolled from the top is kept.
    void reloadData();
    int numberOfCells() const { return static_cast<int>(_sizes.size()); }
    // The cell shown for the index, or null when it is not in sight.
    TableViewCell* cellAtIndex(int idx) const;
    // A spare cell to fill again, or null.
    TableViewCell* dequeueCell();
    // The index of the cell under a world point, or -1.
    int indexAtLocation(const Vec2& worldPoint) const;

    Vec2 getContentOffset() const;
    // Jumps there (kept within the limits).
    void setContentOffset(const Vec2& offset);
    // Scrolls there in `seconds` (kept within the limits).
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return _dragging; }
    // The current touch has moved far enough to scroll instead of tap.
    bool isTouchMoved() const { return _scrolled; }
    bool isScrolling() const;

    // The cell under the finger when the current touch began; null once the
    // touch turned into a scroll. Clearing it means this touch taps nothing.
    TableViewCell* getTouchedCell() const { return _touchedCell; }
    void clearTouchedCell() { _touchedCell = nullptr; }

    // The table's own listener; a screen that hands touches over itself
    // turns it off.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const;
    bool onTouchBegan(Touch* t, Event* e);
    void onTouchMoved(Touch* t, Event* e);
    void onTouchEnded(Touch* t, Event* e);
    void onTouchCancelled(Touch* t, Event* e);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

    // Called by the container whenever it moves.
    void containerMoved();

private:
    float clampY(float y) const;
    void moveContainerTo(float y);
    void updateCells();
    void moveCellOut(TableViewCell* cell);
    void step(float dt);
    void startStepping();
    void stopAnimatedScroll();
    bool isOver(const Vec2& worldPoint) const;

    TableViewDataSource* _source = nullptr;
    TableViewDelegate* _delegate = nullptr;
    Node* _container = nullptr;  // our child
    EventListenerTouchOneByOne* _listener = nullptr;

    std::vector<Size> _sizes;
    std::vector<float> _starts;  // distance from the top to each cell, then the total
    std::map<int, TableViewCell*> _used;  // children of the container
    std::vector<TableViewCell*> _spare;   // retained
    bool _loaded = false, _updating = false;

    int _touchId = -1;
    bool _dragging = false, _scrolled = false, _animating = false;
    Vec2 _touchStartWorld, _touchStartLocal;
    float _dragStartY = 0, _lastFrameY = 0, _velocity = 0;
    TableViewCell* _touchedCell = nullptr;
};

}  // namespace engine

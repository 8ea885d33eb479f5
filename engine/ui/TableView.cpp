/*
 * Lays the cells out in one tall container and scrolls by moving it, asking the source only for
 * cells the view can see. reloadData must run once before any cell appears. Each move of the
 * container passes through ScrollContainer::setPosition to containerMoved, which trades cells
 * between _used and _spare and then tells the delegate. Finger, animation and per-frame step take
 * turns: a new touch stops the animation, and step only measures speed during a drag and waits
 * during an animation.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/WidgetUtil.h"

namespace engine {

namespace {

constexpr int kScrollActionTag = 0x7ab1e;
constexpr const char* kStepKey = "tableview.step";
// Fraction of the finger's travel the list follows once past an end.
constexpr float kRubber = 0.5f;
// Per-second decay rates: gliding, braking past an end, springing back.
constexpr float kFriction = 4.0f;
constexpr float kBrake = 20.0f;
constexpr float kSpring = 12.0f;
constexpr float kMaxSpeed = 4000.0f;  // points per second
// Exponential decay never quite reaches zero, so below this speed, and within kRestGap of an end,
// the list is put to rest.
constexpr float kRestSpeed = 8.0f;
constexpr float kRestGap = 0.5f;

// The cells' parent. Every move, whoever makes it (the finger, a glide, an
// action), brings the right cells into sight.
class ScrollContainer : public Node {
public:
    static ScrollContainer* create(TableView* owner) {
        auto* c = createAutoreleased<ScrollContainer>();
        if (c) c->_owner = owner;
        return c;
    }
    void setPosition(const Vec2& p) override {
        Node::setPosition(p);
        if (_owner) _owner->containerMoved();
    }
    // Called from the table's destructor, because the container can live on for a while and must
    // not call back into a dead table.
    void forget() { _owner = nullptr; }

private:
    TableView* _owner = nullptr;
};

}  // namespace

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    return createAutoreleased<TableView>(source, viewSize);
}

TableView::~TableView() {
    static_cast<ScrollContainer*>(_container)->forget();
    // The listener's call-backs hold a bare pointer to this table, so it leaves the dispatcher
    // before the retain from init is given back.
    if (_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
    // Spares are off the scene graph and kept their actions when they left it, so they are cleaned
    // up here by hand.
    for (TableViewCell* c : _spare) {
        c->cleanup();
        c->release();
    }
}

bool TableView::init(TableViewDataSource* source, const Size& viewSize) {
    _source = source;
    setContentSize(viewSize);
    _container = ScrollContainer::create(this);
    addChild(_container);
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void TableView::setViewSize(const Size& s) {
    setContentSize(s);
    _container->setContentSize({s.width, _container->getContentSize().height});
    // The offset stays as it was unless the new limits forbid it. With a list of 1000, growing the
    // view from 300 to 400 moves an offset of -700 to -600. The move is made even when the offset
    // is unchanged, since a taller view needs more cells.
    moveContainerTo(clampY(getContentOffset().y));
}

// --- offsets -------------------------------------------------------------------

Vec2 TableView::minContainerOffset() const {
    // _starts is empty until the first reload. A view of 300 over a list of 1000 gives -700, which
    // puts the top of the list at the top of the view.
    float total = _starts.empty() ? 0 : _starts.back();
    return {0, _contentSize.height - total};
}

Vec2 TableView::maxContainerOffset() const {
    // A list shorter than the view stays at the top.
    return {0, std::max(0.0f, minContainerOffset().y)};
}

float TableView::clampY(float y) const {
    // The maximum is never below the minimum, as std::clamp requires; for a short list the two are
    // equal.
    return std::clamp(y, minContainerOffset().y, maxContainerOffset().y);
}

Vec2 TableView::getContentOffset() const { return _container->getPosition(); }

void TableView::setContentOffset(const Vec2& offset) {
    stopAnimatedScroll();
    // Without this a glide still in progress would carry the list away from the new place.
    _velocity = 0;
    moveContainerTo(clampY(offset.y));
}

void TableView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    stopAnimatedScroll();
    _velocity = 0;
    Vec2 target(0, clampY(offset.y));
    auto* move = EaseSineInOut::create(MoveTo::create(seconds, target));
    auto* done = CallFunc::create([this] { _animating = false; });
    Action* a = Sequence::create(move, done);
    a->setTag(kScrollActionTag);
    // Set before the action runs, so that step leaves the container alone. The CallFunc at the end
    // of the sequence clears it again.
    _animating = true;
    _container->runAction(a);
}

void TableView::stopAnimatedScroll() {
    if (!_animating) return;
    // A stopped sequence never reaches its CallFunc, so the flag is cleared by hand.
    _container->stopActionByTag(kScrollActionTag);
    _animating = false;
}

bool TableView::isScrolling() const { return _dragging || _animating || isScheduled(kStepKey); }

void TableView::moveContainerTo(float y) { _container->setPosition(0, y); }

void TableView::containerMoved() {
    updateCells();
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// --- cells -----------------------------------------------------------------------

void TableView::reloadData() {
    // Taken before the sizes change, as the minimum depends on the old total. In a view of 300,
    // offset -500 in a list of 1000 is 200 from the top; if the list grows to 1500, the new offset
    // is -1200 + 200 = -1000.
    float fromTop = getContentOffset().y - minContainerOffset().y;
    stopAnimatedScroll();
    _velocity = 0;
    _touchedCell = nullptr;
    while (!_used.empty()) moveCellOut(_used.begin()->second);

    _sizes.clear();
    _starts.assign(1, 0.0f);
    int n = _source ? std::max(0, _source->numberOfCellsInTableView(this)) : 0;
    for (int i = 0; i < n; ++i) {
        Size s = _source->tableCellSizeForIndex(this, i);
        // A negative height would break the rising order of _starts, which the binary searches
        // rely on. Heights 40, 60 and 50 give starts 0, 40, 100, 150.
        s.height = std::max(0.0f, s.height);
        _sizes.push_back(s);
        _starts.push_back(_starts.back() + s.height);
    }
    _container->setContentSize({_contentSize.width, _starts.back()});
    // The first load shows the first cells; later ones keep the place.
    float y = _loaded ? minContainerOffset().y + fromTop : minContainerOffset().y;
    // Must be set before the move below, because updateCells does nothing until it is true.
    _loaded = true;
    moveContainerTo(clampY(y));
    updateCells();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = _used.find(idx);
    return it == _used.end() ? nullptr : it->second;
}

TableViewCell* TableView::dequeueCell() {
    if (_spare.empty()) return nullptr;
    // The spare that has waited longest goes first.
    TableViewCell* c = _spare.front();
    _spare.erase(_spare.begin());
    // Alive until the data source hands it back and the container takes it.
    c->autorelease();
    return c;
}

void TableView::moveCellOut(TableViewCell* cell) {
    // The index is the key in _used, so this comes before reset clears it.
    _used.erase(cell->getIdx());
    if (cell == _touchedCell) _touchedCell = nullptr;
    // Taken before removeChild, which may drop the last other reference. This retain then belongs
    // to _spare.
    cell->retain();
    // Without cleanup: a cell keeps its actions for when it comes back.
    if (cell->getParent() == _container) _container->removeChild(cell, false);
    cell->reset();
    _spare.push_back(cell);
}

void TableView::updateCells() {
    // Adding cells or asking the source may move the container and lead back here; the flag keeps
    // such a nested call from changing _used in the middle of the loops.
    if (_updating || !_loaded || !_source) return;
    _updating = true;
    const int n = numberOfCells();
    const float total = _starts.back();
    // The view's span in distance from the top of the list.
    const float y = getContentOffset().y;
    const float top = total - (_contentSize.height - y);
    const float bottom = total + y;
    // The first cell that ends below the top edge, and the last that starts above the bottom edge;
    // one that merely touches an edge is out. Ten cells of 100 in a view of 300 at offset -650
    // give top 50 and bottom 350, so cells 0 to 3. An empty list gives 0 and -1, and the loop
    // below does not run.
    int first = static_cast<int>(std::upper_bound(_starts.begin() + 1, _starts.end(), top) - (_starts.begin() + 1));
    int last = static_cast<int>(std::lower_bound(_starts.begin(), _starts.end() - 1, bottom) - _starts.begin()) - 1;
    first = std::max(first, 0);
    last = std::min(last, n - 1);

    // Collected first, because moveCellOut erases from _used and would upset the loop over it.
    std::vector<TableViewCell*> gone;
    for (auto& [idx, cell] : _used)
        if (idx < first || idx > last) gone.push_back(cell);
    for (TableViewCell* c : gone) moveCellOut(c);

    for (int i = first; i <= last; ++i) {
        // Cells already in place keep their position: the total changes only in reloadData, which
        // empties _used first. Cells without height are not asked for.
        if (_used.count(i) || _sizes[i].height <= 0) continue;
        TableViewCell* cell = _source->tableCellAtIndex(this, i);
        // A null cell leaves a gap, and the source is asked again at the next update.
        if (!cell) continue;
        // Holds the cell while it changes hands, as the spare list or an old parent may have the
        // only other reference.
        cell->retain();
        // The source may return a spare without dequeuing it; the list's own retain is then given
        // back here.
        auto spare = std::find(_spare.begin(), _spare.end(), cell);
        if (spare != _spare.end()) {
            _spare.erase(spare);
            cell->release();
        }
        // A cell already in use for another index loses its old entry, so that each cell has one
        // key and moveCellOut can erase it by index.
        if (cell->getIdx() >= 0 && cellAtIndex(cell->getIdx()) == cell) _used.erase(cell->getIdx());
        cell->setIdx(i);
        // Container space grows upwards, so the lower edge of cell i lies at the total minus the
        // start of the next cell.
        cell->setPosition(0, total - _starts[i + 1]);
        if (cell->getParent() != _container) {
            if (cell->getParent()) cell->removeFromParentAndCleanup(false);
            _container->addChild(cell);
        }
        _used[i] = cell;
        cell->release();
    }
    _updating = false;
}

int TableView::indexAtLocation(const Vec2& worldPoint) const {
    if (!isOver(worldPoint) || _sizes.empty()) return -1;
    Vec2 p = _container->convertToNodeSpace(worldPoint);
    float fromTop = _starts.back() - p.y;
    if (fromTop < 0 || fromTop > _starts.back()) return -1;
    // A point on a border belongs to the cell below it: with heights of 100, a distance of 100
    // gives index 1. The very end of the list would give one past the last, hence the min.
    int i = static_cast<int>(std::upper_bound(_starts.begin() + 1, _starts.end(), fromTop) - (_starts.begin() + 1));
    return std::min(i, numberOfCells() - 1);
}

// --- touches -------------------------------------------------------------------------

void TableView::setTouchEnabled(bool on) { _listener->setEnabled(on); }
bool TableView::isTouchEnabled() const { return _listener->isEnabled(); }

bool TableView::isOver(const Vec2& worldPoint) const {
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool TableView::onTouchBegan(Touch* t, Event*) {
    // One finger at a time: a second one is refused while the first is down.
    if (_dragging || !ui::isShownInTree(this) || !isOver(t->getLocation())) return false;
    // A finger on a gliding or animating list catches it.
    stopAnimatedScroll();
    _velocity = 0;
    _touchId = t->getID();
    _dragging = true;
    _scrolled = false;
    _touchStartWorld = t->getLocation();
    // Measured in the table's own space, because the container moves under the finger during the
    // drag.
    _touchStartLocal = convertToNodeSpace(t->getLocation());
    _dragStartY = _lastFrameY = getContentOffset().y;
    _touchedCell = cellAtIndex(indexAtLocation(t->getLocation()));
    startStepping();
    return true;
}

void TableView::onTouchMoved(Touch* t, Event*) {
    if (!_dragging || t->getID() != _touchId) return;
    if (!_scrolled) {
        // Once past the slop the touch stays a scroll, even if the finger comes back to where it
        // started.
        if (t->getLocation().distance(_touchStartWorld) < kTapSlop) return;
        _scrolled = true;
        _touchedCell = nullptr;
    }
    // The list sticks to the finger from where it went down.
    float y = _dragStartY + (convertToNodeSpace(t->getLocation()).y - _touchStartLocal.y);
    float lo = minContainerOffset().y, hi = maxContainerOffset().y;
    // With the limit at 0, a finger that asks for 60 gets 30.
    if (y > hi) y = hi + (y - hi) * kRubber;
    else if (y < lo) y = lo - (lo - y) * kRubber;
    moveContainerTo(y);
}

void TableView::onTouchEnded(Touch* t, Event*) {
    if (!_dragging || t->getID() != _touchId) return;
    // The delegate may remove the table from its parent during the tap.
    RefPtr<TableView> keep(this);
    _dragging = false;
    _touchId = -1;
    TableViewCell* tapped = nullptr;
    // A tap needs the finger to rise over the same index it went down on.
    if (!_scrolled && _touchedCell && indexAtLocation(t->getLocation()) == _touchedCell->getIdx())
        tapped = _touchedCell;
    _touchedCell = nullptr;
    if (!_scrolled) _velocity = 0;
    // Needed even without speed, since a list caught past an end must still spring back. The touch
    // state is settled before the delegate is called.
    startStepping();
    if (tapped && _delegate) {
        RefPtr<TableViewCell> keepCell(tapped);
        _delegate->tableCellTouched(this, tapped);
    }
}

void TableView::onTouchCancelled(Touch* t, Event*) {
    if (!_dragging || t->getID() != _touchId) return;
    _dragging = false;
    _touchId = -1;
    _touchedCell = nullptr;
    // No tap is reported, but the speed of a scroll is kept and the list glides on.
    startStepping();
}

// --- gliding and springing back ----------------------------------------------------------

void TableView::startStepping() {
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

void TableView::step(float dt) {
    // The drag branch divides by dt.
    if (dt <= 0) return;
    float y = getContentOffset().y;
    // Moving 10 points in 0.02 s is 500 per second; from rest that gives 300, then 420 on the next
    // such frame. A finger held still lets the speed fall to 0.4 of itself each frame, so a pause
    // before release ends the fling.
    if (_dragging) {
        // Speed of the finger, smoothed over the last few frames.
        if (_scrolled) _velocity = std::clamp(_velocity * 0.4f + (y - _lastFrameY) / dt * 0.6f, -kMaxSpeed, kMaxSpeed);
        _lastFrameY = y;
        return;
    }
    // The step stays scheduled meanwhile and carries on once the action is done.
    if (_animating) return;
    float lo = minContainerOffset().y, hi = maxContainerOffset().y;
    if (y < lo || y > hi) {
        float end = y < lo ? lo : hi;
        _velocity *= std::exp(-kBrake * dt);
        y += _velocity * dt;
        // Using exp of dt keeps the motion nearly the same at other frame rates. With dt 1/60 and
        // no speed left, a gap of 50 shrinks to about 41.
        y = end + (y - end) * std::exp(-kSpring * dt);
        // Both must be small: a list that crosses the end at speed is near it too, but must not
        // stop there.
        if (std::fabs(y - end) < kRestGap && std::fabs(_velocity) < kRestSpeed) {
            y = end;
            _velocity = 0;
        }
    } else {
        y += _velocity * dt;
        _velocity *= std::exp(-kFriction * dt);
        if (std::fabs(_velocity) < kRestSpeed) _velocity = 0;
    }
    moveContainerTo(y);
    // The range test matters when a glide runs out just past an end: the speed is 0, but the next
    // frames must still bring the list back.
    if (_velocity == 0 && y >= lo && y <= hi) unschedule(kStepKey);
}

// --- life and drawing -----------------------------------------------------------------

void TableView::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void TableView::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    // With the listener gone the end of a touch never arrives here, and a drag left open would
    // make onTouchBegan refuse every later finger.
    _dragging = false;
    _touchId = -1;
    _touchedCell = nullptr;
    Node::onExit();
}

void TableView::cleanup() {
    Node::cleanup();
    _animating = false;
    // Spares are not children, so they need their own call.
    for (TableViewCell* c : _spare) c->cleanup();
}

void TableView::visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity,
                      const Color3B& parentColor) {
    if (!_visible || !r) return;
    AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    // The clip is pushed only after the early return, so each push has its pop.
    r->pushClip(world.apply(Rect(0, 0, _contentSize.width, _contentSize.height)));
    Node::visit(r, parentWorld, parentOpacity, parentColor);
    r->popClip();
}

}  // namespace engine

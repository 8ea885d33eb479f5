/*
 * Feeds a set of icons to a scrolling table, slides the panel in and out, and sorts each touch
 * into a scroll, a tap or a lift. The table sees a touch first; once a sideways move sets the drop
 * node, the rest of that touch goes to the drop methods instead. The icon vector holds a reference
 * on each icon, so icons outlive the cells they move between. Without a table, sliding and touches
 * do nothing.
 */
#include "tools/ListView.h"

#include <algorithm>
#include <cmath>

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

ListView::~ListView() { releaseIcons(); }

void ListView::releaseIcons() {
    for (ListIconView* icon : _icons) icon->release();
    _icons.clear();
    // This raw pointer holds no reference of its own, so it must not outlast the icons.
    _touchedIcon = nullptr;
}

Node* ListView::area() { return getUINode() ? getUINode()->getChildByName("quyu") : nullptr; }

bool ListView::isShown(ListIconView* icon) {
    // An icon faded out is no choice any more.
    Node* picture = icon->getChildByName("icon");
    // An icon with no child named "icon" counts as shown.
    return !picture || picture->getOpacity() > 0;
}

// --- the table --------------------------------------------------------------------

void ListView::addIconView(std::vector<ListIconView*>* icons, LIST_DIRECTION direction) {
    if (_table) {
        _table->removeFromParent();
        _table = nullptr;
    }
    releaseIcons();
    if (icons) _icons = *icons;
    _direction = direction;
    Node* quyu = area();
    if (!quyu) return;
    _table = TableView::create(this, quyu->getContentSize());
    _table->setPosition(0, 0);
    _table->setDelegate(this);
    // Our own listener hands the touches over.
    _table->setTouchEnabled(false);
    quyu->addChild(_table);
    const float scale = getUINode()->getScale();
    // The two scales cancel for the area but not for the table: at a layout scale of 0.5 the area
    // gets 2 and the table 0.5, so the table still draws at half size inside a full-size area.
    quyu->setScale(1 / scale);
    _table->setScale(scale);
    // Reloading asks back for counts and sizes, so the icons, direction and table must be set by
    // now.
    _table->reloadData();
}

void ListView::showIcons(std::vector<ListIconView*> icons) {
    if (icons.size() >= 2) {
        addIconView(&icons, LIST_DIRECTION_VERTICAL);
        setListVisible(true);
        playEndSlideStart();
        return;
    }
    // The caller's references were handed over, so they are given back here when no list is built.
    for (ListIconView* icon : icons) icon->release();
    setListVisible(false);
}

Size ListView::getIconSize(int idx) {
    if (idx < 0 || idx >= static_cast<int>(_icons.size())) return Size(0, 0);
    const Size icon = _icons[idx]->getContentSize();
    Node* quyu = area();
    if (!_table || !quyu || _direction != LIST_DIRECTION_VERTICAL) return icon;
    // A row spans the area and is at least 100 high: an icon 80 high sits in the middle of a 100
    // row, one 140 high keeps 140.
    return Size(quyu->getContentSize().width, std::max(icon.height, 100.0f));
}

Size ListView::tableCellSizeForIndex(TableView*, int idx) { return getIconSize(idx); }

int ListView::numberOfCellsInTableView(TableView*) { return static_cast<int>(_icons.size()); }

TableViewCell* ListView::tableCellAtIndex(TableView* table, int idx) {
    if (TableViewCell* shown = table->cellAtIndex(idx)) return shown;
    if (idx < 0 || idx >= static_cast<int>(_icons.size())) return nullptr;
    // A spare cell still holds the icon it showed last; that icon finds its
    // way into a new cell when it is wanted again.
    TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // No cleanup, so the icon's running actions survive the move; the reference in the vector
        // keeps the icon itself alive.
        cell->removeAllChildrenWithCleanup(false);
    } else {
        cell = TableViewCell::create();
    }
    const Size size = getIconSize(idx);
    cell->setContentSize(size);
    ListIconView* icon = _icons[idx];
    // A node can have only one parent, so the icon must leave its old cell before it joins this
    // one.
    if (icon->getParent()) icon->removeFromParentAndCleanup(false);
    icon->setPosition(size.width / 2, size.height / 2);
    cell->addChild(icon);
    return cell;
}

void ListView::tableCellTouched(TableView*, TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || idx >= static_cast<int>(_icons.size())) return;
    RefPtr<ListIconView> icon(_icons[idx]);
    if (!isShown(icon.get())) return;
    // onClick() may replace the icons or close the list, so both are held until the marks are set.
    RefPtr<ListView> keep(this);
    icon->onClick(_touchPoint);
    icon->onClick();
    SoundManager::getInstance()->playClickToolDouDou();
    EffectManager::getInstance()->playToFlatToInit(icon.get(), 1, 1);
    for (ListIconView* each : _icons) each->onClickEffect(each == icon.get());
}

// --- sliding --------------------------------------------------------------------

Vec2 ListView::hiddenPosition() {
    Node* ui = getUINode();
    Node* bg = ui ? ui->getChildByName("bg") : nullptr;
    // A background 200 wide at scale 0.8 puts the hidden list 160 to the right.
    return Vec2(bg ? bg->getContentSize().width * ui->getScaleX() : 0, 0);
}

void ListView::setListVisible(bool show) {
    if (!_table) return;
    Node* ui = getUINode();
    if (show) {
        setVisible(true);
        if (ui) ui->stopAllActions();
        // Only the first show jumps to the hidden place; later ones slide from wherever the list
        // is, so turning back halfway doesn't make it leap.
        if (!_placed) {
            setPosition(hiddenPosition());
            _placed = true;
        }
        // This also drops a Hide still waiting from an earlier close, which would blank the list
        // after it opened.
        stopAllActions();
        runAction(MoveTo::create(0.5f, Vec2(0, 0)));
    } else {
        if (ui) ui->stopAllActions();
        stopAllActions();
        runAction(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.5f, hiddenPosition()), Hide::create()));
    }
}

void ListView::playEndSlideStart() {
    if (!_table) return;
    _table->reloadData();
    // Jumps to one end and then scrolls to the other, which shows the child that there is more to
    // the list.
    _table->setContentOffset(_table->maxContainerOffset());
    _table->setContentOffsetInDuration(_table->minContainerOffset(), 0.5f);
}

// --- touches --------------------------------------------------------------------

void ListView::registerTouchListener() {
    // A second registration would deliver each touch twice.
    if (_touchListener && _touchListener->isRegistered()) return;
    _touchListener = makeTouchListener();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(), -1);
}

void ListView::onExit() {
    // A fixed-priority listener is not tied to a node's life, so it has to be removed by hand.
    if (_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener = RefPtr<EventListenerTouchOneByOne>();
    releaseIcons();
    DropView::onExit();
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!_table || !_table->onTouchBegan(touch, event)) return false;
    _touchPoint = touch->getLocation();
    TableViewCell* cell = _table->getTouchedCell();
    const int idx = cell ? cell->getIdx() : -1;
    // A touch between icons leaves this null, so it can scroll but never lift.
    _touchedIcon = idx >= 0 && idx < static_cast<int>(_icons.size()) ? _icons[idx] : nullptr;
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    if (getDropNode()) {
        onListDropMoved(touch);
        return;
    }
    if (!_table) return;
    // At a layout scale of 0.5 the finger must go more than 30 points sideways.
    const float limit = kDragOut * (getUINode() ? getUINode()->getScale() : 1);
    // Up and down movement doesn't count, and an icon with a negative number stays in the list.
    const bool lift = getIsDroped() && _touchedIcon && isShown(_touchedIcon) && _touchedIcon->getIconNum() >= 0 &&
                      std::fabs(touch->getLocation().x - _touchPoint.x) > limit;
    if (!lift) {
        _table->onTouchMoved(touch, event);
        return;
    }
    // This touch taps nothing and no longer scrolls; the list stays where it is.
    _table->clearTouchedCell();
    _table->onTouchCancelled(touch, event);
    const Vec2 at = _table->getContentOffset();
    // An offset past either end is not pinned, which would hold the list overscrolled.
    if (at.y >= _table->minContainerOffset().y && at.y <= _table->maxContainerOffset().y)
        _table->setContentOffset(at);
    onListDropBegan(touch);
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    if (getDropNode()) {
        onListDropEnded(touch);
        return;
    }
    _touchedIcon = nullptr;
    if (!_table) return;
    // Set before the table ends the touch, because a tap passes this point to onClick().
    _touchPoint = touch->getLocation();
    _table->onTouchEnded(touch, event);
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch chooses nothing; a lifted copy still goes home.
    if (getDropNode()) {
        onListDropEnded(touch);
        return;
    }
    _touchedIcon = nullptr;
    if (_table) _table->onTouchCancelled(touch, event);
}

// --- dragging out --------------------------------------------------------------

void ListView::onListDropBegan(Touch* touch) {
    ListIconView* icon = _touchedIcon;
    if (!icon) return;
    setDropNode(icon);
    // With an "icon_bg" the copy is made from the stored file name; otherwise the empty path has
    // the icon node itself copied.
    const std::string picture = icon->getChildByName("icon_bg") ? icon->getFileName() : "";
    onDropBegin(touch, {.picture = picture, .keepVisible = false, .rotation = 0, .scale = 1.2f, .streak = false});
}

void ListView::onListDropMoved(Touch* touch) { onDropMove(touch); }

void ListView::onListDropEnded(Touch* touch) {
    // Hidden before the drop ends, so the flight home isn't seen.
    if (Sprite* ghost = getDropingView()) ghost->setVisible(false);
    onDropEnd(touch);
}

/*
 * Turns touches into button presses and lines the buttons up in a row or column. The listener is
 * made once in initWithArray, registered between onEnter and onExit, and released in the
 * destructor. A touch that onTouchBegan accepts sets _tracked, which the later handlers work on
 * until dropTracked clears it. That pointer holds no reference of its own, so it has to be dropped
 * before its item leaves the menu.
 */
#include "engine/ui/Menu.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/WidgetUtil.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (m->initWithArray(items)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

Menu::~Menu() {
    // Null when initWithArray failed early. The callbacks hold a bare this, so the listener must
    // not stay registered once the menu is gone.
    if (_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    for (MenuItem* item : items)
        if (item) addChild(item);
    _listener = EventListenerTouchOneByOne::create();
    // The menu's own reference, held across every exit and re-entry and given back in the
    // destructor.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered only while on screen, so a menu that is taken off and put
    // back (with or without cleanup) still answers.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    // Leaving in the middle of a touch would otherwise keep the item pressed, and a set _tracked
    // makes onTouchBegan refuse every new touch.
    dropTracked();
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Has to precede the removal, which may free the item that dropTracked still calls.
    if (child && child == _tracked) dropTracked();
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    dropTracked();
    Layer::removeAllChildrenWithCleanup(cleanup);
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* c : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(c)) out.push_back(item);
    return out;
}

bool Menu::isOver(MenuItem* item, const Vec2& worldPoint) const {
    Rect r = item->rect();
    // A button without a picture has no area to press.
    if (!item->isVisible() || r.size.width <= 0 || r.size.height <= 0) return false;
    return r.containsPoint(convertToNodeSpace(worldPoint));
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    std::vector<MenuItem*> all = items();
    // The item drawn last is on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isEnabled() && isOver(*it, worldPoint)) return *it;
    return nullptr;
}

void Menu::dropTracked() {
    if (_tracked) _tracked->unselected();
    _tracked = nullptr;
}

bool Menu::onTouchBegan(Touch* t, Event*) {
    // A second finger is refused while the first still holds an item.
    if (!_enabled || _tracked || !ui::isShownInTree(this)) return false;
    MenuItem* item = itemAt(t->getLocation());
    if (!item) return false;
    _tracked = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* t, Event*) {
    if (!_tracked) return;
    // An item disabled during the touch counts as left, so it stops looking pressed. Checking
    // isSelected limits the calls to real changes.
    bool over = _tracked->isEnabled() && isOver(_tracked, t->getLocation());
    if (over && !_tracked->isSelected()) _tracked->selected();
    else if (!over && _tracked->isSelected()) _tracked->unselected();
}

void Menu::onTouchEnded(Touch* t, Event*) {
    MenuItem* item = _tracked;
    if (!item) return;
    bool over = item->isEnabled() && isOver(item, t->getLocation());
    // The item is released first and activated last, so its action finds no touch in progress and
    // may change the menu; no member is used afterwards.
    dropTracked();
    if (over) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) { dropTracked(); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> all = items();
    // Starting at -padding cancels the one added after the last item. Widths 100 and 50 with
    // padding 10 make 160, so x starts at -80; with centred anchors the items land at -30 and 55.
    float width = -padding;
    for (MenuItem* item : all) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : all) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w * item->getAnchorPoint().x, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItem*> all = items();
    float height = -padding;
    for (MenuItem* item : all) height += item->getContentSize().height * item->getScaleY() + padding;
    // First item on top.
    float y = height / 2;
    for (MenuItem* item : all) {
        float h = item->getContentSize().height * item->getScaleY();
        // y is the item's top edge, and the anchor's share from the top is taken off. Two items 40
        // high with padding 20 start at 50 and, centred, land at 30 and -30.
        item->setPosition(0, y - h * (1 - item->getAnchorPoint().y));
        y -= h + padding;
    }
}

}  // namespace engine

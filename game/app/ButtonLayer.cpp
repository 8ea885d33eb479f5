/*
 * Keeps the HUD as a column of rows, dy() apart, measured down from _homePosition. init() builds
 * the items for the current window and closes the fan; onSetOn() spreads them over the rows and
 * pushes the views below further down, and closeFan() folds them back. Both count rows by what is
 * visible at that moment, so visibility has to be settled before either runs. A drag slides the
 * two menus as wholes, which leaves the items' places inside them alone.
 */
#include "app/ButtonLayer.h"

#include <algorithm>

#include "app/LayerSingleton.h"
#include "app/ScreenManager.h"
#include "app/UiLayer.h"
#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "minigames/MiniGameView.h"
#include "platform/MoreGamesView.h"
#include "platform/PrintScreenView.h"
#include "platform/SDKManager.h"
#include "platform/SDKManager.h"

ButtonLayer* ButtonLayer::getInstance() { return layerSingleton<ButtonLayer>(); }

namespace {
float smallScale() { return ScreenManager::getInstance()->getScreenSmallScale(); }
}  // namespace

// One picture serves all three item states. The callback holds this and a member pointer, so an
// item must not outlive the layer; the name is what getItem() looks up.
MenuItemImage* ButtonLayer::makeItem(const char* name, const char* picture, void (ButtonLayer::*handler)(Ref*)) {
    MenuItemImage* item = MenuItemImage::create(picture, picture, picture, [this, handler](Ref* sender) {
        (this->*handler)(sender);
    });
    item->setName(name);
    item->setScale(smallScale());
    return item;
}

bool ButtonLayer::init() {
    if (!Layer::init()) return false;
    const float s = smallScale();
    const Size win = Director::getInstance()->getWinSize();
    _setOn = makeItem("set_on", "mainbtn_set_on.png", &ButtonLayer::onSetOn);
    _setOff = makeItem("set_off", "mainbtn_set_off.png", &ButtonLayer::onSetOff);
    _home = makeItem("home", "mainbtn_home.png", &ButtonLayer::onHome);
    // The picture shows the present state and the handler does the opposite: tapping music_on
    // turns the sound off, and music_off turns it on.
    _musicOn = makeItem("music_on", "mainbtn_music_on.png", &ButtonLayer::onMusicOff);
    _musicOff = makeItem("music_off", "mainbtn_music_off.png", &ButtonLayer::onMusicOn);
    _next = makeItem("next", "mainbtn_next.png", &ButtonLayer::onNext);
    _save = makeItem("save", "mainbtn_save.png", &ButtonLayer::onSave);
    _common = makeItem("common", "mainbtn_common.png", &ButtonLayer::onCommon);
    _map = makeItem("map", "mainbtn_map.png", &ButtonLayer::onMap);
    _setOn->setPosition(0, 0);
    _setOff->setPosition(0, 0);

    _mainMenu = Menu::createWithArray({_home, _musicOn, _musicOff, _save, _common, _map, _setOn, _setOff});
    _mainMenu->setName("main_menu");
    _mainMenu->setPosition(0, 0);
    addChild(_mainMenu);

    const Size n = _next->getContentSize();
    // Half the picture plus the margin, scaled, in from the top right corner. At scale 1, a
    // picture 100 wide in a window 1000 wide has its centre at x = 940.
    _next->setPosition(win.width - (n.width / 2 + _margin) * s, win.height - (n.height / 2 + _margin) * s);
    _nextMenu = Menu::create(_next);
    _nextMenu->setName("next_menu");
    _nextMenu->setPosition(0, 0);
    addChild(_nextMenu);

    const Size set = _setOn->getContentSize();
    // The same inset from the top left: a 100 by 100 picture at scale 1 in a window 640 high gives
    // (60, 580). The menu sits here, so its items' positions are offsets from this point.
    _homePosition = Vec2((set.width / 2 + _margin) * s, win.height - (set.height / 2 + _margin) * s);
    _mainMenu->setPosition(_homePosition);

    if ((_moreGames = MoreGamesBtnView::create())) addChild(_moreGames);
    if (Node* coins = MiniGameView::create()) setMiniGameView(coins);
    // Closed from the first frame: nothing of the fan may take a tap before
    // its closing animation has run.
    for (MenuItemImage* i : {_setOff, _home, _musicOn, _musicOff, _save, _common}) i->setVisible(false);
    // A null sender marks a call from code rather than a tap, and the handlers then play no click.
    onSetOff(nullptr);
    if (SoundManager::getInstance()->getSoundFlag()) onMusicOn(nullptr);
    else onMusicOff(nullptr);
    return true;
}

void ButtonLayer::rebuild() {
    removeAllChildren();
    // removeAllChildren() has let these views go, so the pointers are cleared before init() runs;
    // setMiniGameView() would otherwise call removeFromParent() on the old view.
    _moreGames = _miniGame = nullptr;
    init();
}

// Replaces the present entry, if there is one. Null just removes it.
void ButtonLayer::setMiniGameView(Node* view) {
    if (_miniGame) _miniGame->removeFromParent();
    _miniGame = view;
    if (!view) return;
    addChild(view);
    view->setVisible(true);
    // Closing the fan again is what moves the new view into its row.
    onSetOff(nullptr);
}

void ButtonLayer::onEnter() {
    // The tag shows whether a pulse is already running, so entering again does not stack a second
    // one on the button.
    Layer::onEnter();
    // The next button pulses whenever the HUD is on stage.
    if (!_next->getActionByTag(kPulseTag)) {
        // The pulse is relative to the HUD scale: at 0.5 the button swings between 0.4 and 0.6.
        const float s = smallScale();
        Action* pulse = _next->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(1.5f, kPulseLow * s), ScaleTo::create(1.5f, kPulseHigh * s))));
        pulse->setTag(kPulseTag);
    }
    if (_closer && _closer->isRegistered()) return;
    // A tap anywhere outside the buttons closes an open fan, and only that.
    _closer = EventListenerTouchOneByOne::create();
    _closer->setSwallowTouches(true);
    // Refusing the touch while the fan is closed lets it go on to the game below.
    _closer->onTouchBegan = [this](Touch*, Event*) { return isVisible() && isFanOpen(); };
    _closer->onTouchEnded = [this](Touch*, Event*) { onSetOff(nullptr); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_closer.get(), this);
}

void ButtonLayer::onExit() {
    if (_closer) Director::getInstance()->getEventDispatcher()->removeEventListener(_closer.get());
    _closer = RefPtr<EventListenerTouchOneByOne>();
    Layer::onExit();
}

// The close button's visibility is the fan's only state. It changes at the end of the 0.3 s turn,
// so the fan still counts as closed while it starts to open, and as open while it starts to close.
bool ButtonLayer::isFanOpen() const { return _setOff && _setOff->isVisible(); }

namespace {
// The right edge of the pictures and words of a node and the nodes it holds
// (a view's own box is the whole window).
float rightEdge(Node* n) {
    // A hidden node gives 0 for its whole subtree, and so does a null one. As 0 is also the floor,
    // anything left of the world's origin does not count.
    float right = 0;
    if (!n || !n->isVisible()) return right;
    const Size s = n->getContentSize();
    // Only sprites and labels are measured themselves; other nodes count through their children.
    const bool drawn = dynamic_cast<Sprite*>(n) || dynamic_cast<Label*>(n);
    if (drawn && s.width > 0 && s.height > 0)
        right = n->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height)).getMaxX();
    for (Node* c : n->getChildren()) right = std::max(right, rightEdge(c));
    return right;
}
}  // namespace

float ButtonLayer::getColumnRight() const {
    float right = 0;
    for (Node* n : {static_cast<Node*>(_setOn), static_cast<Node*>(_map), _moreGames, _miniGame})
        right = std::max(right, rightEdge(n));
    return right;
}

// Uses the peak scale, not the one of this moment, so the box stays the same through the pulse. A
// picture 100 wide at HUD scale 1 gives a box 120 wide, 60 to each side of the button's position.
Rect ButtonLayer::getNextReach() const {
    if (!isVisible() || !_next || !_next->isVisible() || !_nextMenu) return Rect();
    const float k = kPulseHigh * smallScale();
    const float w = _next->getContentSize().width * k, h = _next->getContentSize().height * k;
    const Vec2 at = _nextMenu->convertToWorldSpace(_next->getPosition());
    return Rect(at.x - w * 0.5f, at.y - h * 0.5f, w, h);
}

// Gives null for an unknown name, and skips items not yet built.
MenuItemImage* ButtonLayer::getItem(const std::string& name) const {
    for (MenuItemImage* i : {_setOn, _setOff, _home, _musicOn, _musicOff, _next, _save, _common, _map})
        if (i && i->getName() == name) return i;
    return nullptr;
}

void ButtonLayer::changeScene() {
    const CURRENTSCENE scene = ScreenManager::getInstance()->getCurrentScene();
    setVisible(scene != CURRENTSCENE_LOGO && scene != CURRENTSCENE_HOME && scene != CURRENTSCENE_DUIBAI);
    const bool notMap = scene != CURRENTSCENE_MAP;
    _next->setVisible(notMap);
    _map->setVisible(notMap);
    // Comes after the map button's visibility is set, because closeFan() leaves a row for that
    // button only if it is visible.
    onSetOff(nullptr);
}

void ButtonLayer::setNextVisible(bool visible) {
    // A button already showing gets no second burst of particles.
    if (visible && _next->isVisible()) return;
    _next->setVisible(visible);
    if (visible) ParManager::getInstance()->addChuXianParticle(_next);
}

void ButtonLayer::squash(Node* n) {
    const float s = smallScale();
    EffectManager::getInstance()->playToFlatToInit(n, s, s);
}

void ButtonLayer::onHome(Ref*) {
    SoundManager::getInstance()->playClickTool();
    onSetOff(nullptr);
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_HOME, true);
}

void ButtonLayer::onMap(Ref*) {
    SoundManager::getInstance()->playClickTool();
    onSetOff(nullptr);
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, true);
}

void ButtonLayer::onNext(Ref*) {
    SoundManager::getInstance()->playClickTool();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, true);
}

void ButtonLayer::onSave(Ref*) {
    SoundManager::getInstance()->playClickTool();
    squash(_save);
    // The panel is added only if it could be made.
    if (PrintScreenView* panel = PrintScreenView::create()) UiLayer::getInstance()->addHideBannerUI(panel);
}

void ButtonLayer::onCommon(Ref*) {
    SoundManager::getInstance()->playClickTool();
    squash(_common);
    SDKManager::getInstance()->showCommon();
}

void ButtonLayer::onMusicOn(Ref* item) {
    if (item) SoundManager::getInstance()->playClickTool();
    squash(_musicOn);
    SoundManager::getInstance()->playSound();
    // The flag is read back after the call, so exactly one of the two icons shows and it agrees
    // with the sound manager.
    _musicOn->setVisible(SoundManager::getInstance()->getSoundFlag());
    _musicOff->setVisible(!SoundManager::getInstance()->getSoundFlag());
}

void ButtonLayer::onMusicOff(Ref* item) {
    if (item) SoundManager::getInstance()->playClickTool();
    squash(_musicOff);
    SoundManager::getInstance()->stopSound();
    _musicOn->setVisible(SoundManager::getInstance()->getSoundFlag());
    _musicOff->setVisible(!SoundManager::getInstance()->getSoundFlag());
}

// The height of one row: a settings picture 100 high with the margin of 10 gives 110 at scale 1.
float ButtonLayer::dy() const { return (_setOn->getContentSize().height + _margin) * smallScale(); }

void ButtonLayer::fanOut(Node* n, const Vec2& to, float angle) {
    if (!n) return;
    // Stops a fold still under way, whose final Hide would make the item vanish after it had
    // fanned out.
    n->stopAllActions();
    n->runAction(Sequence::create(Spawn::create(EaseBackOut::create(MoveTo::create(0.3f, to)), RotateTo::create(0.3f, angle)),
                                  RotateTo::create(0.1f, 0)));
}

// Without animation the end state is set at once: position, no rotation, and hidden if asked. With
// it, the same state is reached after 0.4 s.
void ButtonLayer::fanIn(Node* n, const Vec2& to, float angle, bool hideAfter, bool animate) {
    if (!n) return;
    n->stopAllActions();
    if (!animate) {
        n->setPosition(to);
        n->setRotation(0);
        if (hideAfter) n->setVisible(false);
        return;
    }
    auto move = Spawn::create(EaseBackIn::create(MoveTo::create(0.3f, to)), RotateTo::create(0.3f, angle));
    // Hide comes last in the sequence, so the item stays in sight while it travels.
    if (hideAfter) n->runAction(Sequence::create(move, RotateTo::create(0.1f, 0), Hide::create()));
    else n->runAction(Sequence::create(move, RotateTo::create(0.1f, 0)));
}

void ButtonLayer::onSetOn(Ref*) {
    SoundManager::getInstance()->playClickTool();
    const float dx = (_setOn->getContentSize().width + _margin) * smallScale(), d = dy();
    // The open button turns for 0.3 s and hides as the close button, which waits just as long in
    // the same spot, appears.
    _setOn->runAction(Sequence::create(RotateTo::create(0.15f, 60), RotateTo::create(0.15f, 0), Hide::create()));
    _setOff->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    _home->setVisible(true);
    fanOut(_home, Vec2(dx, 0), 60);
    const bool on = SoundManager::getInstance()->getSoundFlag();
    _musicOn->setVisible(on);
    _musicOff->setVisible(!on);
    // Both music icons go to the same place, though only one is visible, so a tap can swap them
    // without moving anything.
    fanOut(_musicOn, Vec2(0, -d), -60);
    fanOut(_musicOff, Vec2(0, -d), -60);
    _save->setVisible(true);
    fanOut(_save, Vec2(0, -2 * d), -60);
    // With links off the "common" button leads nowhere: leave it out and
    // close the gap it would leave in the fan.
    const bool links = SDKManager::getInstance()->linksAllowed();
    // The map's row. With links it follows music, save and common at row 4; without them it moves
    // up to row 3.
    const float below = links ? 4 : 3;
    if (links) {
        _common->setVisible(true);
        fanOut(_common, Vec2(0, -3 * d), -60);
    }
    fanOut(_map, Vec2(0, -below * d), -60);
    // The first free row under the fan: 5 with links and the map button showing, 4 if that button
    // is hidden.
    const float last = _map->isVisible() ? below + 1 : below;
    if (_moreGames) {
        _moreGames->stopAllActions();
        _moreGames->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.3f, _homePosition - Vec2(0, last * d))), RotateTo::create(0.1f, 0)));
    }
    if (_miniGame) {
        _miniGame->stopAllActions();
        const float slot = moreGamesShown() ? last + 1 : last;
        _miniGame->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.3f, _mainMenu->getPosition() - Vec2(0, slot * d))), RotateTo::create(0.1f, 0)));
    }
}

void ButtonLayer::onSetOff(Ref* item) {
    if (item) SoundManager::getInstance()->playClickTool();
    closeFan(true);
}

void ButtonLayer::closeFanNow() {
    // The menus are put back before closeFan(), which works out the mini-game's place from the
    // main menu's position.
    for (Node* n : {static_cast<Node*>(_mainMenu), static_cast<Node*>(_nextMenu)}) n->stopAllActions();
    _mainMenu->setPosition(_homePosition);
    _nextMenu->setPosition(0, 0);
    closeFan(false);
}

void ButtonLayer::closeFan(bool animate) {
    const float d = dy();
    // Drops any Show or Hide still waiting from an earlier opening or closing, which would leave
    // the wrong button visible.
    _setOff->stopAllActions();
    _setOn->stopAllActions();
    if (animate) {
        _setOff->runAction(Sequence::create(RotateTo::create(0.15f, 60), RotateTo::create(0.15f, 0), Hide::create()));
        _setOn->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    } else {
        _setOff->setRotation(0);
        _setOff->setVisible(false);
        _setOn->setRotation(0);
        _setOn->setVisible(true);
    }
    fanIn(_home, Vec2(0, 0), 60, true, animate);
    fanIn(_musicOn, Vec2(0, 0), -60, true, animate);
    fanIn(_musicOff, Vec2(0, 0), -60, true, animate);
    fanIn(_save, Vec2(0, 0), -60, true, animate);
    fanIn(_common, Vec2(0, 0), -60, true, animate);
    // The map button is not hidden with the others: it folds to row 1, just under the settings
    // button.
    fanIn(_map, Vec2(0, -d), -60, false, animate);
    const bool map = _map->isVisible();
    const Vec2 moreGames = _homePosition - Vec2(0, (map ? 2 : 1) * d);
    // Takes the next row that is free. With map and more games showing, more games has row 2 and
    // this view row 3; with neither, it moves up to row 1.
    const Vec2 miniGame = _mainMenu->getPosition() - Vec2(0, ((map ? 3 : 2) - (moreGamesShown() ? 0 : 1)) * d);
    for (auto [n, to] : {std::pair{_moreGames, moreGames}, std::pair{_miniGame, miniGame}}) {
        if (!n) continue;
        n->stopAllActions();
        if (animate) n->runAction(EaseBackIn::create(MoveTo::create(0.3f, to)));
        else n->setPosition(to);
    }
}

void ButtonLayer::onDropStartAction() {
    const float s = smallScale();
    _mainMenu->stopAllActions();
    // The targets are counted from the resting place, not from where the menu is now, so repeated
    // calls do not add up.
    _mainMenu->runAction(MoveTo::create(0.3f, _homePosition - Vec2(200 * s, 0)));
    _nextMenu->stopAllActions();
    _nextMenu->runAction(MoveTo::create(0.3f, Vec2(200 * s, 0)));
    for (Node* v : {_moreGames, _miniGame}) {
        if (!v) continue;
        v->stopAllActions();
        // Only x changes; the view keeps its height and so its row in the column.
        v->runAction(MoveTo::create(0.3f, Vec2(_homePosition.x - 200 * s, v->getPositionY())));
    }
}

void ButtonLayer::onDropEndAction() {
    _mainMenu->stopAllActions();
    _mainMenu->runAction(MoveTo::create(0.3f, _homePosition));
    _nextMenu->stopAllActions();
    _nextMenu->runAction(MoveTo::create(0.3f, Vec2(0, 0)));
    for (Node* v : {_moreGames, _miniGame}) {
        if (!v) continue;
        v->stopAllActions();
        v->runAction(MoveTo::create(0.3f, Vec2(_homePosition.x, v->getPositionY())));
    }
}

// A hidden view takes no row, so the mini-game entry moves up into its place.
bool ButtonLayer::moreGamesShown() const { return _moreGames && _moreGames->isVisible(); }

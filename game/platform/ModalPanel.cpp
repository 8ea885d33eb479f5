#include "platform/ModalPanel.h"

#include <algorithm>

#include "engine/render/Sprite.h"

ModalPanel* ModalPanel::current() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<ModalPanel*>(scene->getChildByName(kName)) : nullptr;
}

bool ModalPanel::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || current()) return false;
    for (Node* child : scene->getChildren()) stillGame(child);
    setName(kName);
    scene->addChild(this, kZ);
    return true;
}

void ModalPanel::stillGame(Node* node) {
    // Whatever was paused before stays paused afterwards.
    if (!node->isPaused()) {
        node->pause();
        _stilled.emplace_back(node);
    }
    for (Node* child : node->getChildren()) stillGame(child);
}

void ModalPanel::resumeGame() {
    for (RefPtr<Node>& n : _stilled) n->resume();
    _stilled.clear();
}

void ModalPanel::close() {
    resumeGame();
    if (getParent()) removeFromParent();
}

void ModalPanel::registerTouchListener() {
    if (_touchListener && _touchListener->isRegistered()) return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    _touchListener = makeTouchListener();
    events->addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
    // Escape and Backspace are the back key: on a panel it always means "no".
    // Answered on the next frame, so the game, still paused for this key,
    // does not hear it too.
    _keys = EventListenerKeyboard::create();
    _keys->onKeyReleased = [this](KeyCode k, Event*) {
        if (k == KeyCode::KEY_BACK) scheduleOnce([this](float) { onBackKey(); }, 0, "back_key");
    };
    events->addEventListenerWithFixedPriority(_keys.get(), kTouchPriority);
}

void ModalPanel::onExit() {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (_touchListener) events->removeEventListener(_touchListener.get());
    if (_keys) events->removeEventListener(_keys.get());
    _touchListener = RefPtr<EventListenerTouchOneByOne>();
    _keys = RefPtr<EventListenerKeyboard>();
    // Removed with its scene or by hand: the game never stays frozen.
    resumeGame();
    BaseView::onExit();
}

float ModalPanel::fitScale() {
    const Size win = Director::getInstance()->getWinSize();
    return std::min(win.width / 1024.0f, win.height / 768.0f);
}

void ModalPanel::addDim() {
    // The photo panel's backdrop: the outline plum, see-through.
    Sprite* dim = Sprite::create("printscreen/printscreen_alpha_bg.png");
    if (!dim) return;
    const Size win = Director::getInstance()->getWinSize();
    dim->setName("dim");
    dim->setPosition(win.width / 2, win.height / 2);
    dim->setScale(win.width / dim->getContentSize().width, win.height / dim->getContentSize().height);
    addChild(dim);
}

#include "app/MainLayer.h"
#include "app/LayerSingleton.h"

#include "platform/SDKManager.h"
#include "state/DataManager.h"

MainLayer* MainLayer::getInstance() { return layerSingleton<MainLayer>(); }

void MainLayer::addUINode(Node* node) {
    if (!node) return;
    addChild(node);
    _uiNode = node;
}

void MainLayer::removeAllChildrenWithCleanup(bool cleanup) {
    _uiNode = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void MainLayer::onEnter() {
    Layer::onEnter();
    if (_keys && _keys->isRegistered()) return;
    _keys = EventListenerKeyboard::create();
    _keys->onKeyReleased = [this](KeyCode k, Event*) {
        if (k == KeyCode::KEY_BACK) onBackKey();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keys, this);
}

void MainLayer::onExit() {
    if (_keys) Director::getInstance()->getEventDispatcher()->removeEventListener(_keys);
    _keys = nullptr;
    Layer::onExit();
}

void MainLayer::onBackKey() {
    // The first press of a run asks for the host's "common" screen, every
    // later one for its exit prompt.
    // Whatever comes up next covers the game: a drag in progress ends first.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    DataManager* data = DataManager::getInstance();
    if (!data->getIsCommon()) {
        data->setIsCommon(true);
        SDKManager::getInstance()->showCommon();
    } else {
        SDKManager::getInstance()->showExit();
    }
}

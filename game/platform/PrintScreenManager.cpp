#include "platform/PrintScreenManager.h"

#include "app/MainLayer.h"
#include "app/UiLayer.h"
#include "platform/SDKManager.h"

PrintScreenManager* PrintScreenManager::getInstance() {
    static PrintScreenManager* p = new PrintScreenManager();
    return p;
}

RenderTexture* PrintScreenManager::printScreen() {
    _saved = false;
    if (!_canvas) {
        const Size win = Director::getInstance()->getWinSize();
        _canvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        if (!_canvas) return nullptr;
        _canvas->retain();
    }
    // The HUD, the effects and a mini-game are not in the photo.
    _canvas->beginWithClear(0, 0, 0, 0);
    _canvas->draw(MainLayer::getInstance());
    _canvas->draw(UiLayer::getInstance());
    _canvas->end();
    return _canvas;
}

void PrintScreenManager::savePrintScreen() {
    _mode = 1;
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
    _mode = 2;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen() {
    if (!_saved) {
        auto path = SDKManager::callHost("getSDPictures", "()Ljava/lang/String;");
        if (path) {
            if (path->empty()) return;  // nowhere to put it: nothing is written or handed on
            if (_canvas) _canvas->saveToFile(*path, true);
        }
    }
    if (Scene* scene = Director::getInstance()->getRunningScene())
        scene->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { savePrintScreening(); })));
    _saved = true;
}

void PrintScreenManager::savePrintScreening() {
    if (_mode == 1) SDKManager::callHost("savePrintScreen", "()V");
    else if (_mode == 2) SDKManager::callHost("sendEmailPrintScreen", "()V");
}

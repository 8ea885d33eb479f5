#include "platform/PrintScreenManager.h"

#include <filesystem>

#include "app/MainLayer.h"
#include "app/UiLayer.h"
#include "platform/SDKManager.h"

PrintScreenManager* PrintScreenManager::getInstance() {
    static PrintScreenManager* p = new PrintScreenManager();
    return p;
}

RenderTexture* PrintScreenManager::printScreen() {
    _saved = false;
    const Size win = Director::getInstance()->getWinSize();
    const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    // A frame of another size (a new run in the same process) gets a canvas of its own.
    if (_canvas && _canvas->getContentSize() != Size(static_cast<float>(w), static_cast<float>(h))) {
        _canvas->release();
        _canvas = nullptr;
    }
    if (!_canvas) {
        _canvas = RenderTexture::create(w, h);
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

PrintScreenManager::Outcome PrintScreenManager::savePrintScreen() {
    _mode = 1;
    return beginSavePrintScreen();
}

PrintScreenManager::Outcome PrintScreenManager::sendEmailPrintScreen() {
    _mode = 2;
    return beginSavePrintScreen();
}

PrintScreenManager::Outcome PrintScreenManager::beginSavePrintScreen() {
    if (!_saved) {
        auto path = SDKManager::callHost("getSDPictures", "()Ljava/lang/String;");
        if (path) {
            _lastPath = *path;
            if (path->empty()) return Outcome::NoPlace;  // nothing is written or handed on
            std::error_code ec;
            const bool existed = std::filesystem::exists(*path, ec);
            if (!_canvas || !_canvas->saveToFile(*path, true)) {
                // No half-written file is left for the gallery; the next press tries again.
                if (!existed) std::filesystem::remove(*path, ec);
                return Outcome::NotWritten;
            }
        }
    }
    // The host call goes with the press that asked for it, even if the other
    // button is pressed before it is due.
    const int mode = _mode;
    if (Scene* scene = Director::getInstance()->getRunningScene())
        scene->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, mode] {
                                              _mode = mode;
                                              savePrintScreening();
                                          })));
    _saved = true;
    return Outcome::Handed;
}

void PrintScreenManager::savePrintScreening() {
    if (_mode == 1) SDKManager::callHost("savePrintScreen", "()V");
    else if (_mode == 2) SDKManager::callHost("sendEmailPrintScreen", "()V");
}

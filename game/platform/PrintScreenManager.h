#pragma once
// Takes the photo: draws the scene view and the panels into one canvas that
// lives for the run, writes it once per photo where the host says, and hands
// it to the host's gallery or mail.
#include "engine/engine.h"

using namespace engine;

class PrintScreenManager {
public:
    static PrintScreenManager* getInstance();
    RenderTexture* printScreen();
    void savePrintScreen();
    void sendEmailPrintScreen();
    void beginSavePrintScreen();
    void savePrintScreening();

    RenderTexture* getCanvas() const { return _canvas; }
    bool isSaved() const { return _saved; }
    int getMode() const { return _mode; }

private:
    PrintScreenManager() = default;
    RenderTexture* _canvas = nullptr;  // retained for the whole run
    bool _saved = false;
    int _mode = 0;
};

#pragma once
// Takes the photo: draws the scene view and the panels into one canvas that
// lives for the run, writes it once per photo where the host says, and hands
// it to the host's gallery or mail. The host hears of a photo only once it is
// really in its file.
#include <string>

#include "engine/engine.h"

using namespace engine;

class PrintScreenManager {
public:
    // What became of a press of "photo" or "email".
    enum class Outcome {
        Handed,      // written (now or before) and handed to the host
        NoPlace,     // the host has nowhere to put photos
        NotWritten,  // the file could not be written where the host said
    };

    static PrintScreenManager* getInstance();
    RenderTexture* printScreen();
    Outcome savePrintScreen();
    Outcome sendEmailPrintScreen();
    Outcome beginSavePrintScreen();
    void savePrintScreening();

    RenderTexture* getCanvas() const { return _canvas; }
    bool isSaved() const { return _saved; }
    int getMode() const { return _mode; }
    // The file the host named last ("" before any, or when it named none).
    const std::string& getLastPath() const { return _lastPath; }

private:
    PrintScreenManager() = default;
    RenderTexture* _canvas = nullptr;  // retained for the whole run
    bool _saved = false;
    int _mode = 0;
    std::string _lastPath;
};

#pragma once
// The program around the game: SDL, the window and its fixed-size frame, the
// frame loop and the translation of SDL input into touches and keys.
//
// Windowed runs use real time. Headless and scripted runs use a virtual clock
// that moves exactly 1/60 s a frame, as fast as the machine allows.
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/ScriptTarget.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class ApplicationDelegate;
class Image;
class SdlInput;
class SdlRenderer;

class Application : public ScriptTarget {
public:
    static constexpr double kMaxFrameStep = 0.1;  // seconds; longer gaps are not caught up
    static constexpr double kVirtualFrame = 1.0 / 60;

    Application(std::string title, LaunchOptions options);
    ~Application() override;
    // The one that is running, or null.
    static Application* getInstance();

    // Opens everything, launches the game and runs until the end; returns the
    // process exit status.
    int run(ApplicationDelegate& delegate);
    // Ends the frame loop after the current frame.
    void quit() { _quit = true; }
    bool isQuitting() const { return _quit; }

    const LaunchOptions& options() const { return _options; }
    Size frameSize() const { return _frame; }
    bool isFullscreen() const;
    void setFullscreen(bool on);
    bool isInBackground() const { return _background; }

    // The window's title bar, task bar and switcher entry. Both apply at once
    // to an open window, else when it opens.
    void setWindowTitle(const std::string& title);
    // A picture from the asset tree (PNG); false when it cannot be read
    // (AssetLog has the failure and the window keeps what it had).
    bool setWindowIcon(const std::string& picture);
    // What the window was given: its title as the window system has it, and
    // the icon's pixels (null until one was set).
    std::string windowTitle() const;
    const Image* windowIcon() const { return _icon.get(); }

    // Scripted runs.
    void advanceFrame() override;
    bool saveFrame(const std::string& pngPath, std::string& reason) override;
    bool interrupted() const override { return _quit; }

    // --assets when given, else <exe>/assets, else <exe>/../share/menagerie/assets;
    // "" when none exists.
    static std::string findAssetRoot(const std::string& given, const std::string& exeDir);

private:
    bool open(std::string& reason);
    void close();
    int runWindowed();
    int runHeadless();
    void pumpEvents(bool deliverInput);
    void handleEvent(const SDL_Event& e, bool deliverInput);
    void enterBackground();
    void enterForeground();
    // Draws the running scene and shows it.
    void drawFrame();
    bool applyIcon();

    std::string _title;
    std::string _iconPicture;
    RefPtr<Image> _icon;
    LaunchOptions _options;
    Size _frame;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlInput> _input;
    std::shared_ptr<VirtualClock> _virtualClock;
    ApplicationDelegate* _delegate = nullptr;
    bool _quit = false;
    bool _background = false;
    bool _soundOpened = false;  // the deferred sound device, after the first frame
};

}  // namespace engine

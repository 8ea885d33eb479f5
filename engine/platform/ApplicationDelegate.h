#pragma once
// What the program tells the game: it has launched, it went to the
// background, it is coming back.
namespace engine {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The window and the frame exist; build the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

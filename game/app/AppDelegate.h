#pragma once
// What the host calls when the program launches and when it goes to the
// background and comes back.
#include "engine/platform/ApplicationDelegate.h"

class AppDelegate : public engine::ApplicationDelegate {
public:
    // Frame interval 1/60 s, the scene and its layers, then the logo.
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops and starts again; music plays on.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

#pragma once
// Starts the demo corner; the game's AppDelegate takes its place in main.cpp.
#include "engine/platform/ApplicationDelegate.h"

class DemoApp : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

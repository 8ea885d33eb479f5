#pragma once
// Starts the demo corner, which the headless benchmark plays.
#include "engine/platform/ApplicationDelegate.h"

class DemoApp : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

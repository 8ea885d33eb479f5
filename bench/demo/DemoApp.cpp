/*
 * Builds the demo scene at launch and makes it the running one at 60 frames a second, then stops
 * and restarts the director's animation around time in the background.
 */
#include "DemoApp.h"

#include "DemoScene.h"
#include "engine/base/Director.h"

bool DemoApp::applicationDidFinishLaunching() {
    engine::Director* d = engine::Director::getInstance();
    d->setAnimationInterval(1.0 / 60);
    DemoScene* scene = DemoScene::create();
    // Without a scene the launch reports failure and nothing is handed to the director.
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }
void DemoApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

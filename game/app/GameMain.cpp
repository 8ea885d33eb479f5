/*
 * Starts the run in a fixed order: search paths, an empty running scene, the saved local state,
 * then the layers and a hidden strip.
 */
#include "app/GameMain.h"

#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "app/MainLayer.h"
#include "app/MiniGameLayer.h"
#include "app/UiLayer.h"
#include "engine/render/Sprite.h"
#include "state/LocalManager.h"

void GameMain::onRun() {
    FileUtils& files = FileUtils::getInstance();
    files.addSearchPath("common");
    files.addSearchPath("sound");
    files.addSearchPath("particle");

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Read before the layers are fetched, since the HUD's init() asks for the sound flag.
    LocalManager::getInstance()->readLocal();

    scene->addChild(MainLayer::getInstance());
    scene->addChild(ButtonLayer::getInstance());
    scene->addChild(UiLayer::getInstance());
    scene->addChild(EffectLayer::getInstance());
    scene->addChild(MiniGameLayer::getInstance());

    if (Sprite* strip = Sprite::create("hei.png")) {
        strip->setAnchorPoint(Vec2(0, 0));
        strip->setPosition(0, 0);
        strip->setName("banner_bg");
        // Stretches the width only: a picture 64 wide in a window 640 wide is scaled by 10.
        strip->setScaleX(Director::getInstance()->getWinSize().width / strip->getContentSize().width);
        strip->setVisible(false);
        scene->addChild(strip);
    }
}

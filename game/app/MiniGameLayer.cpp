/*
 * Shows a mini-game on its own layer while the four zoo layers are hidden, and manages the
 * pictures of those layers meanwhile. Adding a game schedules their release, bringZooPicturesBack
 * cancels that and starts reloading, and removeMiniGame stops both before the zoo is shown again.
 */
#include "app/MiniGameLayer.h"
#include "app/LayerSingleton.h"

#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "app/UiLayer.h"
#include "engine/fx/ParticleSystem.h"
#include "platform/SDKManager.h"

MiniGameLayer* MiniGameLayer::getInstance() { return layerSingleton<MiniGameLayer>(); }

namespace {
// Marks the pending release among this layer's actions, so it can be cancelled without keeping a
// pointer to it.
constexpr int kReleaseTag = 0x6d67;
void showOthers(bool on) {
    for (const RefPtr<Node>& layer : MiniGameLayer::zooLayers()) layer->setVisible(on);
}
}  // namespace

std::vector<RefPtr<Node>> MiniGameLayer::zooLayers() {
    return {MainLayer::getInstance(), ButtonLayer::getInstance(), UiLayer::getInstance(), EffectLayer::getInstance()};
}

void MiniGameLayer::addMiniGame(Node* game) {
    SDKManager::getInstance()->hideBanner();
    showOthers(false);
    if (game) addChild(game);
    letZooPicturesGo();
}

void MiniGameLayer::letZooPicturesGo() {
    // The zoo under the game is hidden whole: once the game's own frames are
    // on the screen, its pictures need not sit in the driver.
    _zooPictures.stop();
    // A repeated call restarts the 0.1 s wait instead of queuing a second release.
    stopActionByTag(kReleaseTag);
    Action* release = Sequence::create(DelayTime::create(0.1f), CallFunc::create([] {
        if (Renderer* r = Director::getInstance()->getRenderer()) r->releaseUndrawn();
    }));
    release->setTag(kReleaseTag);
    runAction(release);
}

void MiniGameLayer::bringZooPicturesBack(float delay) {
    // A release still waiting could drop the very pictures that are about to be brought back.
    stopActionByTag(kReleaseTag);
    _zooPictures.start(zooLayers(), delay);
}

void MiniGameLayer::removeMiniGame(Node* game) {
    SDKManager::getInstance()->showBanner();
    stopActionByTag(kReleaseTag);
    // Whatever has not come back yet is read at the zoo's first draw.
    _zooPictures.stop();
    showOthers(true);
    if (game) game->removeFromParent();
}

void MiniGameLayer::addParticle(const char* file, const Vec2& worldPosition) {
    ParticleSystem* p = ParticleSystem::create(file);
    if (!p) return;
    p->setPosition(convertToNodeSpace(worldPosition));
    p->setScale(ScreenManager::getInstance()->getScreenSmallScale());
    addChild(p);
}

// The node's position is in its parent's space, so it goes to world space here and into this
// layer's space in the other overload. A node without a parent has its position taken as world
// coordinates.
void MiniGameLayer::addParticle(const char* file, Node* at) {
    if (!at) return;
    Vec2 world = at->getParent() ? at->getParent()->convertToWorldSpace(at->getPosition()) : at->getPosition();
    addParticle(file, world);
}

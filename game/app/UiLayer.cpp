/*
 * Ties the banner to a panel's coming and going; adding null changes nothing, but removing null
 * still shows the banner.
 */
#include "app/UiLayer.h"
#include "app/LayerSingleton.h"

#include "platform/SDKManager.h"

UiLayer* UiLayer::getInstance() { return layerSingleton<UiLayer>(); }

void UiLayer::addHideBannerUI(Node* node) {
    if (!node) return;
    addChild(node);
    SDKManager::getInstance()->hideBanner();
}

void UiLayer::removeHideBannerUI(Node* node) {
    if (node) node->removeFromParent();
    SDKManager::getInstance()->showBanner();
}

#include "app/UiLayer.h"

#include "platform/SDKManager.h"

UiLayer* UiLayer::getInstance() {
    static UiLayer* layer = [] {
        UiLayer* l = createAutoreleased<UiLayer>();
        if (l) l->retain();
        return l;
    }();
    return layer;
}

void UiLayer::addHideBannerUI(Node* node) {
    if (!node) return;
    addChild(node);
    SDKManager::getInstance()->hideBanner();
}

void UiLayer::removeHideBannerUI(Node* node) {
    if (node) node->removeFromParent();
    SDKManager::getInstance()->showBanner();
}

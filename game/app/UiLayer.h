#pragma once
// Holds modal panels and popups.
#include "views/BaseView.h"

class UiLayer : public BaseView {
public:
    static UiLayer* getInstance();
    const char* getClassName() const override { return "UiLayer"; }
    // For panels that must not sit under the banner (the photo panel).
    void addHideBannerUI(Node* node);
    void removeHideBannerUI(Node* node);
};

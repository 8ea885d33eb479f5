#pragma once
// Holds the current scene's view, and answers the back key.
#include "engine/engine.h"

using namespace engine;

class MainLayer : public Layer {
public:
    static MainLayer* getInstance();
    const char* getClassName() const override { return "MainLayer"; }
    void addUINode(Node* node);
    Node* getUINode() const { return _uiNode; }
    void setUINode(Node* n) { _uiNode = n; }
    void onEnter() override;
    void onExit() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    Node* _uiNode = nullptr;  // not owned
    EventListenerKeyboard* _keys = nullptr;
    void onBackKey();
};

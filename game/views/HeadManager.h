#pragma once
// Guide hands that show a child where to tap: a tapping hand on a thing to
// tap, bobbing pointers over targets. They live on the effect layer and are
// found again by name.
#include "engine/engine.h"

using namespace engine;

enum HEADPOSITION : int {
    HEADPOSITION_TOP = 4,     // bobbing above the node's position
    HEADPOSITION_CENTER = 8,  // on the node's centre
};

class HeadManager {
public:
    static HeadManager* getInstance();
    void addClickHead(Node* node, HEADPOSITION where);
    void removeClickHead();
    void addGuideHead(Node* node, HEADPOSITION where);
    void removeGuideHead(Node* node);
    void removeGuideHead();

    static constexpr const char* kClickHead = "click_head";
    static constexpr const char* kGuideHead = "tishiquan_head";
    static constexpr int kZOrder = 101;
};

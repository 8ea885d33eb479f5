#pragma once
// The small feedback animations every hall shares, so a tap, a new tool or a
// blink looks the same everywhere.
#include "engine/engine.h"

using namespace engine;

class EffectManager {
public:
    static EffectManager* getInstance();
    // Squash and recover; restarts cleanly if already squashing.
    void playToFlatToInit(Node* node, float sx, float sy);
    void playShake(Node* node);
    void addToolEffect(Node* node);
    void addDuiGou(Node* node);
    void addZhaYan(Node* node);
    void addToBigUI(Node* node);
    void removeToBigUI(Node* node);
    // A black cover over everything: in, held, out.
    void addZhuanChang();
    static constexpr float kCoverInSeconds = 0.5f, kCoverHeldSeconds = 1.0f;
    void addPrintScreen();
};

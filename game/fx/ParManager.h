#pragma once
// Particle effects on the effect layer or inside a node, with their sounds.
#include <string>

#include "engine/engine.h"

using namespace engine;

class ParManager {
public:
    static ParManager* getInstance();
    void addParticle(const char* file, Vec2 worldPosition);
    void addParticle(const char* file, Node* node);
    // At the node, on a layer of the caller's that may move (a scrolling
    // game): the particles move with it, at the size they have on the
    // effect layer.
    Node* addParticleOn(Node* layer, const char* file, Node* node);
    // A child of the node at (fx * width, fy * height); not scaled.
    Node* addNodeParticle(const std::string& file, Node* node, float fx, float fy);
    void addChuXianParticle(Node* node);
    void addWanChengXiaoParticle(Node* node, bool withSound);
    void addHuanZhuangParticle(Node* node, bool withTrails);

    // The node's position through its parent into world space.
    static Vec2 worldPositionOf(Node* node);
};

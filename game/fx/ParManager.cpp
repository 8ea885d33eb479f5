/*
 * Creates particle systems from files and places them on the effect layer, on a layer of the
 * caller's or inside a node. Most calls turn the node's position into world space and pass it to
 * onEffectLayer, which converts it to the layer's space and applies the small screen scale. The
 * methods with sounds build on these and pick one of three numbered files at random. When a file
 * cannot be loaded, no particles are added.
 */
#include "fx/ParManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/EffectLayer.h"
#include "app/ScreenManager.h"
#include "engine/fx/ParticleSystem.h"
#include "fx/SoundManager.h"

ParManager* ParManager::getInstance() {
    static ParManager* p = new ParManager();
    return p;
}

// A position is relative to the parent, so the parent converts it; without a parent it already
// counts as world space.
Vec2 ParManager::worldPositionOf(Node* node) {
    if (!node) return {};
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

namespace {
std::string numbered(const char* stem, long n) { return std::string(stem) + std::to_string(n) + ".plist"; }

ParticleSystem* onEffectLayer(const std::string& file, const Vec2& world) {
    ParticleSystem* p = ParticleSystem::create(file);
    if (!p) return nullptr;
    EffectLayer* layer = EffectLayer::getInstance();
    p->setPosition(layer->convertToNodeSpace(world));
    p->setScale(ScreenManager::getInstance()->getScreenSmallScale());
    layer->addChild(p);
    return p;
}
}  // namespace

void ParManager::addParticle(const char* file, Vec2 worldPosition) { onEffectLayer(file, worldPosition); }

void ParManager::addParticle(const char* file, Node* node) {
    if (node) onEffectLayer(file, worldPositionOf(node));
}

Node* ParManager::addParticleOn(Node* layer, const char* file, Node* node) {
    if (!layer || !node) return nullptr;
    ParticleSystem* p = ParticleSystem::create(file);
    if (!p) return nullptr;
    p->setPositionType(ParticleSystem::PositionType::Relative);
    // The length in world space of one unit of the layer, used to cancel the layer's own scale. On
    // a layer at scale 2, a small scale of 0.5 becomes 0.25, which shows as 0.5 again. The lower
    // bound avoids dividing by zero when the layer is scaled to nothing.
    const float across =
        (layer->convertToWorldSpace(Vec2(1, 0)) - layer->convertToWorldSpace(Vec2(0, 0))).length();
    p->setScale(ScreenManager::getInstance()->getScreenSmallScale() / std::max(across, 0.001f));
    p->setPosition(layer->convertToNodeSpace(worldPositionOf(node)));
    layer->addChild(p);
    return p;
}

// fx and fy are fractions of the content size: 0.5 and 1 on a node of 200 by 100 give (100, 100),
// the middle of the top edge.
Node* ParManager::addNodeParticle(const std::string& file, Node* node, float fx, float fy) {
    if (!node) return nullptr;
    ParticleSystem* p = ParticleSystem::create(file);
    if (!p) return nullptr;
    Size s = node->getContentSize();
    p->setPosition(fx * s.width, fy * s.height);
    node->addChild(p);
    return p;
}

void ParManager::addChuXianParticle(Node* node) {
    addParticle("particle/chuxian/xiaoxing.plist", node);
    SoundManager::getInstance()->playEffect("lingling.mp3");
}

void ParManager::addWanChengXiaoParticle(Node* node, bool withSound) {
    // The remainder plus one gives 1, 2 or 3. The temporary string lives until the call returns,
    // long enough for addParticle to copy it.
    addParticle(numbered("particle/wancheng/particle_wancheng", lrand48() % 3 + 1).c_str(), node);
    if (withSound) SoundManager::getInstance()->playEffect("wancheng.mp3");
}

void ParManager::addHuanZhuangParticle(Node* node, bool withTrails) {
    if (!node) return;
    SoundManager::getInstance()->playEffect("huanzhuang.mp3");
    if (!withTrails) {
        addParticle(numbered("particle/wancheng/particle_wancheng", lrand48() % 3 + 1).c_str(), node);
        return;
    }
    const float w = node->getContentSize().width, h = node->getContentSize().height;
    // Two glitter trails zig-zag up the node in sevenths of its size.
    const float first[6][2] = {{6, 1}, {1, 2}, {5, 3}, {2, 4}, {5, 5}, {2, 6}};
    const float second[6][2] = {{1, 1}, {6, 2}, {2, 3}, {5, 4}, {2, 5}, {5, 6}};
    for (int trail = 0; trail < 2; ++trail) {
        const auto& pts = trail == 0 ? first : second;
        // The first trail starts at the node's lower left corner, the second at the lower right.
        Vec2 start = node->convertToWorldSpace(Vec2(trail == 0 ? 0 : w, 0));
        ParticleSystem* p = onEffectLayer(numbered("particle/huanzhuang/particle_huanzhuang", lrand48() % 3 + 1), start);
        if (!p) continue;
        // The path begins where the particles already are, so they do not jump when the spline
        // starts. On a node of 700 by 1400 the pair {6, 1} becomes (600, 200). The points are
        // worked out once, so the trails do not follow a node that moves later.
        std::vector<Vec2> path{p->getPosition()};
        for (const auto& q : pts)
            path.push_back(EffectLayer::getInstance()->convertToNodeSpace(
                node->convertToWorldSpace(Vec2(q[0] * w / 7, q[1] * h / 7))));
        p->runAction(CardinalSplineTo::create(2.0f, path, 0));
    }
}

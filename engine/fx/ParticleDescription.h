#pragma once
// Everything that shapes an emitter, as read from a particle description file
// (docs/particles.md lists the keys). Plain data: systems made in code fill it
// in directly.
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class PropertyList;

struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleDescription {
    enum class Mode { Gravity, Radius };
    // A bigger pool in a file reads as the default: no effect of ours needs
    // a tenth of it, and a huge one would take all memory.
    static constexpr int kMaxParticles = 10000;

    Mode mode = Mode::Gravity;
    int maxParticles = 100;
    float duration = -1;  // seconds; -1 runs for ever
    float emissionRate = 10;  // particles per second
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1 keeps the start size
    ColorF startColor, startColorVar{0, 0, 0, 0};
    ColorF endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0;  // degrees, clockwise
    float endSpin = 0, endSpinVar = 0;
    float posVarX = 0, posVarY = 0;

    // Gravity mode.
    float gravityX = 0, gravityY = 0;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: particles start at startRadius and close in on endRadius
    // while circling at rotatePerSecond.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendMode blend = BlendMode::Alpha;
    std::string textureFileName;

    static ParticleDescription fromPropertyList(const PropertyList& plist);
    // GL blend factors as the editors write them.
    static BlendMode blendFromFactors(int source, int destination);
};

}  // namespace engine

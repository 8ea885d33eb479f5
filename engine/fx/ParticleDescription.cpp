/*
 * Translates a parsed property list into the plain struct that drives an emitter. Numeric reads
 * mostly pass the field's present value as the fallback, so a key that is absent leaves the
 * default from the struct in place. The exceptions are the emission rate, whose fallback is
 * computed from values read earlier, and the emitter type and blend factors, which are mapped from
 * integers to enums.
 */
#include "engine/fx/ParticleDescription.h"

#include <algorithm>

#include "engine/fx/PropertyList.h"

namespace engine {

namespace {
constexpr int kGlOne = 1;

// "startColorRed", or "startColorVarianceRed" with the infix.
ColorF readColor(const PropertyList& p, const std::string& prefix, const ColorF& dflt) {
    // The channels fall back separately, so a file that gives only the red key keeps the default
    // green, blue and alpha.
    return {p.getFloat(prefix + "Red", dflt.r), p.getFloat(prefix + "Green", dflt.g),
            p.getFloat(prefix + "Blue", dflt.b), p.getFloat(prefix + "Alpha", dflt.a)};
}
}  // namespace

BlendMode ParticleDescription::blendFromFactors(int /*source*/, int destination) {
    // Anything that adds the destination unscaled glows; everything else is
    // ordinary "over" blending.
    return destination == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
}

ParticleDescription ParticleDescription::fromPropertyList(const PropertyList& p) {
    ParticleDescription d;
    // Only type 1 selects Radius; other numbers, and a missing key, mean Gravity.
    d.mode = p.getInt("emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
    d.maxParticles = p.getInt("maxParticles", d.maxParticles, 0, kMaxParticles);
    d.duration = p.getFloat("duration", d.duration);
    d.life = p.getFloat("particleLifespan", d.life);
    d.lifeVar = p.getFloat("particleLifespanVariance", d.lifeVar);
    d.angle = p.getFloat("angle", d.angle);
    d.angleVar = p.getFloat("angleVariance", d.angleVar);
    d.startSize = p.getFloat("startParticleSize", d.startSize);
    d.startSizeVar = p.getFloat("startParticleSizeVariance", d.startSizeVar);
    d.endSize = p.getFloat("finishParticleSize", d.endSize);
    d.endSizeVar = p.getFloat("finishParticleSizeVariance", d.endSizeVar);
    d.startColor = readColor(p, "startColor", d.startColor);
    d.startColorVar = readColor(p, "startColorVariance", d.startColorVar);
    d.endColor = readColor(p, "finishColor", d.endColor);
    d.endColorVar = readColor(p, "finishColorVariance", d.endColorVar);
    d.startSpin = p.getFloat("rotationStart", d.startSpin);
    d.startSpinVar = p.getFloat("rotationStartVariance", d.startSpinVar);
    d.endSpin = p.getFloat("rotationEnd", d.endSpin);
    d.endSpinVar = p.getFloat("rotationEndVariance", d.endSpinVar);
    d.posVarX = p.getFloat("sourcePositionVariancex", d.posVarX);
    d.posVarY = p.getFloat("sourcePositionVariancey", d.posVarY);

    d.gravityX = p.getFloat("gravityx", d.gravityX);
    d.gravityY = p.getFloat("gravityy", d.gravityY);
    d.speed = p.getFloat("speed", d.speed);
    d.speedVar = p.getFloat("speedVariance", d.speedVar);
    d.radialAccel = p.getFloat("radialAcceleration", d.radialAccel);
    d.radialAccelVar = p.getFloat("radialAccelVariance", d.radialAccelVar);
    d.tangentialAccel = p.getFloat("tangentialAcceleration", d.tangentialAccel);
    d.tangentialAccelVar = p.getFloat("tangentialAccelVariance", d.tangentialAccelVar);

    // The larger radius is the starting one, because particles begin on the outside and travel
    // inwards.
    d.startRadius = p.getFloat("maxRadius", d.startRadius);
    d.startRadiusVar = p.getFloat("maxRadiusVariance", d.startRadiusVar);
    d.endRadius = p.getFloat("minRadius", d.endRadius);
    d.rotatePerSecond = p.getFloat("rotatePerSecond", d.rotatePerSecond);
    d.rotatePerSecondVar = p.getFloat("rotatePerSecondVariance", d.rotatePerSecondVar);

    // Without a rate the pool refills exactly as fast as particles die.
    const float refill = d.life > 0 ? static_cast<float>(d.maxParticles) / d.life : 0;
    // The refill rate needs maxParticles and life, so both must be read before this. A pool of 100
    // with a life of 2 seconds gives 50 particles per second, and a life of zero or less gives 0.
    // An explicit key wins over this, and the struct's own default rate is not used here.
    d.emissionRate = p.getFloat("emissionRate", refill);
    // The fallback destination is not 1, so a file without blend keys gets Alpha.
    d.blend = blendFromFactors(p.getInt("blendFuncSource", 1), p.getInt("blendFuncDestination", 771));
    // ParticleSystem::init() takes an empty name to mean no texture and loads nothing.
    d.textureFileName = p.getString("textureFileName");
    return d;
}

}  // namespace engine

#pragma once
// A particle emitter drawn as one batch of textured quads. Made from a
// description file (see docs/particles.md) or from a description in code.
#include <string>
#include <vector>

#include "engine/base/Node.h"
#include "engine/fx/ParticleDescription.h"
#include "engine/fx/ParticleRandom.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    // Free: live particles stay where they were born when the emitter moves,
    // so a moving emitter leaves a trail. Relative: they move, turn and scale
    // with the emitter.
    enum class PositionType { Free, Relative };

    // Null (and one asset failure) when the file or its texture is missing or
    // unreadable. Loaded systems use PositionType::Free, and finite ones
    // remove themselves when done (the file may say otherwise).
    static ParticleSystem* create(const std::string& descriptionFile);
    // tex may be null: the particles are then plain coloured squares.
    static ParticleSystem* createWithDescription(const ParticleDescription& d, Texture2D* tex = nullptr);
    ~ParticleSystem() override;
    bool init(const std::string& descriptionFile);
    bool init(const ParticleDescription& d, Texture2D* tex);
    const char* getClassName() const override { return "ParticleSystemQuad"; }

    void stopSystem();    // no new particles; the live ones play out
    void resetSystem();   // kills every particle and starts emitting again
    bool isActive() const { return _active; }
    bool isFull() const { return static_cast<int>(_particles.size()) >= _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }

    void setDuration(float seconds) { _desc.duration = seconds; }
    float getDuration() const { return _desc.duration; }
    void setEmissionRate(float perSecond) { _desc.emissionRate = perSecond; }
    float getEmissionRate() const { return _desc.emissionRate; }
    // The pool size; shrinking it drops the youngest particles.
    void setTotalParticles(int n);
    int getTotalParticles() const { return _totalParticles; }
    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    // A finite system leaves its parent once it has stopped and its last
    // particle died.
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    void setBlendMode(BlendMode b) { _desc.blend = b; }
    BlendMode getBlendMode() const { return _desc.blend; }
    void setTexture(Texture2D* tex);
    Texture2D* getTexture() const { return _texture; }
    void setSeed(uint32_t seed) { _random.setSeed(seed); }
    // The shape of new particles; live ones keep what they were born with.
    ParticleDescription& getDescription() { return _desc; }
    const ParticleDescription& getDescription() const { return _desc; }
    // Seconds since the last reset.
    float getElapsed() const { return _elapsed; }
    // Description file this system came from ("" when made in code).
    const std::string& getDescriptionFile() const { return _file; }

    struct Particle {
        Vec2 pos;     // from the emitter, in emitter units
        Vec2 origin;  // Free: the emitter's world position at birth
        ColorF color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Where a particle is drawn, in world pixels.
    Vec2 particleWorldPosition(const Particle& p) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

private:
    void emitOne(const AffineTransform& world);
    void advance(Particle& p, float dt) const;
    Vec2 centerInWorld(const Particle& p, const AffineTransform& world) const;

    ParticleDescription _desc;
    std::vector<Particle> _particles;
    int _totalParticles = 0;
    Texture2D* _texture = nullptr;
    ParticleRandom _random;
    PositionType _positionType = PositionType::Relative;
    bool _active = true, _autoRemove = false;
    double _emitCounter = 0;
    float _elapsed = 0;
    std::string _file;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine

/*
 * Emits, moves and draws a pool of short-lived particles. Systems built from a file and from code
 * meet in the same init(), which sizes the pool, takes the texture and starts emission. An update
 * first ages and moves the live particles, then emits new ones, and can remove the node once
 * emission has stopped and the pool is empty. draw() rebuilds four vertices and six indices for
 * each particle. Variation comes from the system's own generator, so the order in which random
 * numbers are drawn is part of what a seed reproduces.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/fx/PropertyList.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

// Systems that nobody seeds still differ from each other, but the same run
// always plays the same way.
uint32_t g_nextSeed = 1;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Uses four random numbers, in the order red, green, blue, alpha: a braced list is evaluated from
// left to right, which keeps seeded runs repeatable.
ColorF varied(const ColorF& base, const ColorF& var, ParticleRandom& rnd) {
    return {clamp01(base.r + var.r * rnd.spread()), clamp01(base.g + var.g * rnd.spread()),
            clamp01(base.b + var.b * rnd.spread()), clamp01(base.a + var.a * rnd.spread())};
}

// Adding 0.5 rounds to the nearest byte instead of cutting down, so 0.5 becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

// A texture named by a description: first through the search paths, then
// beside the description file itself.
Texture2D* loadTexture(const std::string& name, const std::string& descriptionPath) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.fullPathForFilename(name).empty()) return TextureCache::getInstance().addImage(name);
    std::error_code ec;
    fs::path beside = fs::absolute(fs::path(descriptionPath).parent_path() / name, ec).lexically_normal();
    if (!ec && fs::is_regular_file(beside, ec)) return TextureCache::getInstance().addImage(beside.string());
    // The texture cache is not asked on this path, so the failure has to be recorded here.
    AssetLog::getInstance().recordFailure("picture", name);
    return nullptr;
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    auto* ps = new ParticleSystem();
    if (ps->init(descriptionFile)) return static_cast<ParticleSystem*>(ps->autorelease());
    delete ps;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& d, Texture2D* tex) {
    auto* ps = new ParticleSystem();
    if (ps->init(d, tex)) return static_cast<ParticleSystem*>(ps->autorelease());
    delete ps;
    return nullptr;
}

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

bool ParticleSystem::init(const std::string& descriptionFile) {
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(descriptionFile);
    std::optional<PropertyList> plist;
    // A missing file and one that does not parse both leave plist empty, and are reported as the
    // same failure below.
    if (!path.empty()) plist = PropertyList::parse(files.getContents(descriptionFile));
    if (!plist) {
        AssetLog::getInstance().recordFailure("particle", descriptionFile);
        return false;
    }
    ParticleDescription d = ParticleDescription::fromPropertyList(*plist);
    Texture2D* tex = nullptr;
    if (!d.textureFileName.empty()) {
        tex = loadTexture(d.textureFileName, path);
        // loadTexture() has already dealt with reporting, so recording again here would count one
        // missing picture twice.
        if (!tex) return false;
    }
    if (!init(d, tex)) return false;
    _file = descriptionFile;
    // Loaded effects are dropped into the world and left to play out there;
    // a one-shot tidies itself away unless its file says otherwise.
    _positionType = PositionType::Free;
    // The duration supplies the default: zero or more means finite and self-removing, a negative
    // one runs on and stays. An explicit key overrides either.
    _autoRemove = plist->getInt("autoRemoveOnFinish", d.duration >= 0 ? 1 : 0) != 0;
    return true;
}

bool ParticleSystem::init(const ParticleDescription& d, Texture2D* tex) {
    _desc = d;
    // Each initialisation takes the next seed, so results depend on the order in which systems are
    // made. Call setSeed() afterwards for a sequence that does not.
    _random.setSeed(g_nextSeed++);
    setTotalParticles(d.maxParticles);
    setTexture(tex);
    resetSystem();
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    _totalParticles = std::max(0, n);
    // The description carries the pool size too and is kept in step with the clamped value.
    _desc.maxParticles = _totalParticles;
    if (static_cast<int>(_particles.size()) > _totalParticles) _particles.resize(_totalParticles);
    // Room for the whole pool is set aside now; update() checks isFull() before emitting, so
    // adding particles up to that size does not reallocate.
    _particles.reserve(_totalParticles);
}

void ParticleSystem::setTexture(Texture2D* tex) {
    if (tex == _texture) return;
    // The new texture is retained before the old one is released, so it survives even if the old
    // one held the last other reference to it.
    if (tex) tex->retain();
    if (_texture) _texture->release();
    _texture = tex;
}

void ParticleSystem::stopSystem() {
    _active = false;
    // Dropping the fraction keeps a part-earned particle from carrying over into a later restart.
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    // Age first, then emit: a newborn shows where it was born on its first frame.
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, and i stays where it is so that the moved one is
            // aged in this pass too.
            p = _particles.back();
            _particles.pop_back();
        }
    }

    if (_active) {
        if (_desc.emissionRate > 0 && !isFull()) {
            // The counter holds particles owed, fractions included. At 50 per second a step of
            // 0.03 adds 1.5: one particle is emitted and 0.5 waits for the next update.
            _emitCounter += static_cast<double>(dt) * _desc.emissionRate;
            AffineTransform world = getNodeToWorldTransform();
            // The slack keeps float time steps from dropping a particle now and then.
            while (!isFull() && _emitCounter >= 1.0 - 1e-6) {
                emitOne(world);
                // One is taken off even when emitOne() adds nothing because the life came out at
                // zero or less, which guarantees that the loop ends.
                _emitCounter -= 1.0;
            }
            // The slack lets a counter just under 1 emit, which leaves it slightly below zero.
            if (_emitCounter < 0) _emitCounter = 0;
        }
        _elapsed += dt;
        // Tested after emitting, so a duration of 0 still gets one update's worth of particles
        // before it stops.
        if (_desc.duration >= 0 && _elapsed >= _desc.duration) stopSystem();
    }

    if (!_active && _particles.empty() && _autoRemove && _parent) {
        // Stay alive until the frame ends: we are inside our own schedule.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::emitOne(const AffineTransform& world) {
    ParticleRandom& rnd = _random;
    const ParticleDescription& d = _desc;
    Particle p;
    p.timeToLive = d.life + d.lifeVar * rnd.spread();
    // The later steps divide by the life, so a particle without a positive one is given up here,
    // after a single random number.
    if (p.timeToLive <= 0) return;
    float life = p.timeToLive;

    p.pos = Vec2(d.posVarX * rnd.spread(), d.posVarY * rnd.spread());
    if (_positionType == PositionType::Free) p.origin = world.apply(Vec2::ZERO);

    p.color = varied(d.startColor, d.startColorVar, rnd);
    ColorF end = varied(d.endColor, d.endColorVar, rnd);
    // Changes are stored per second: red going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, d.startSize + d.startSizeVar * rnd.spread());
    // The exact value -1 means keep the start size; deltaSize then stays 0 and no random number is
    // drawn for the end size.
    if (d.endSize != -1) {
        float endSize = std::max(0.0f, d.endSize + d.endSizeVar * rnd.spread());
        p.deltaSize = (endSize - p.size) / life;
    }

    p.rotation = d.startSpin + d.startSpinVar * rnd.spread();
    float endSpin = d.endSpin + d.endSpinVar * rnd.spread();
    p.deltaRotation = (endSpin - p.rotation) / life;

    // In Gravity mode this is the direction of launch, in Radius mode the starting place on the
    // circle.
    float angle = degreesToRadians(d.angle + d.angleVar * rnd.spread());
    if (d.mode == ParticleDescription::Mode::Gravity) {
        float speed = d.speed + d.speedVar * rnd.spread();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVar * rnd.spread();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVar * rnd.spread();
    } else {
        p.radius = std::max(0.0f, d.startRadius + d.startRadiusVar * rnd.spread());
        // Chosen so that the particle arrives at endRadius as its life runs out: from 100 to 20
        // over 4 seconds is -20 per second.
        p.deltaRadius = (d.endRadius - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond = d.rotatePerSecond + d.rotatePerSecondVar * rnd.spread();
        // Replaces the random source offset chosen earlier, since in this mode the position
        // follows from angle and radius alone.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    _particles.push_back(p);
}

// Moves one particle on by dt using the rates fixed at its birth. Gravity alone is read from the
// description, so changing it also bends the paths of live particles.
void ParticleSystem::advance(Particle& p, float dt) const {
    if (_desc.mode == ParticleDescription::Mode::Gravity) {
        Vec2 radial;
        float len = p.pos.length();
        // A particle exactly on the emitter has no outward direction, and dividing by its length
        // of zero must be avoided.
        if (len > 0) radial = p.pos / len;
        Vec2 tangential(-radial.y, radial.x);  // counter-clockwise
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + Vec2(_desc.gravityX, _desc.gravityY);
        // Velocity is changed first, and the position then moves by the new velocity.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += degreesToRadians(p.degreesPerSecond) * dt;
        // Stopping at zero keeps a shrinking radius from turning negative, which would throw the
        // particle out on the opposite side.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// Free particles use only the turning and scaling part of the matrix, with the stored origin in
// place of its translation. Born at x 100 with an offset of 5, a particle is still drawn at 105
// after an unrotated, unscaled emitter moves to 300. Relative ones take the whole matrix and
// follow.
Vec2 ParticleSystem::centerInWorld(const Particle& p, const AffineTransform& world) const {
    if (_positionType == PositionType::Free)
        return {p.origin.x + world.a * p.pos.x + world.c * p.pos.y, p.origin.y + world.b * p.pos.x + world.d * p.pos.y};
    return world.apply(p.pos);
}

Vec2 ParticleSystem::particleWorldPosition(const Particle& p) const {
    return centerInWorld(p, getNodeToWorldTransform());
}

void ParticleSystem::draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    if (!r || _particles.empty()) return;
    const std::size_t n = _particles.size();
    _vertices.resize(n * 4);
    _indices.resize(n * 6);
    const float cr = color.r / 255.0f, cg = color.g / 255.0f, cb = color.b / 255.0f, ca = opacity / 255.0f;
    // The four tables describe one corner per index, in the order (-1,-1), (1,-1), (-1,1), (1,1).
    // V runs against Y, so the corners with the lower Y take the texture's V of 1.
    static constexpr float kU[4] = {0, 1, 0, 1};
    static constexpr float kV[4] = {1, 1, 0, 0};
    static constexpr float kX[4] = {-1, 1, -1, 1};
    static constexpr float kY[4] = {-1, -1, 1, 1};
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = _particles[i];
        Vec2 c = centerInWorld(p, world);
        // Corners lie at plus and minus one, so they are scaled by half the size: a size of 16
        // puts them 8 units out before the node's own scale.
        float h = p.size * 0.5f;
        float rad = degreesToRadians(p.rotation);
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        Color4B col(toByte(p.color.r * cr), toByte(p.color.g * cg), toByte(p.color.b * cb), toByte(p.color.a * ca));
        Vertex* v = &_vertices[i * 4];
        for (int k = 0; k < 4; ++k) {
            // Clockwise turn of the corner, then through the node's scale and rotation.
            float ox = kX[k] * cs + kY[k] * sn;
            float oy = -kX[k] * sn + kY[k] * cs;
            v[k] = Vertex{c.x + world.a * ox + world.c * oy, c.y + world.b * ox + world.d * oy, col, kU[k], kV[k]};
        }
        int base = static_cast<int>(i * 4);
        int* idx = &_indices[i * 6];
        // The two triangles, 0-1-2 and 1-3-2, share the diagonal between corners 1 and 2. The base
        // moves on by 4 for each particle, so the second one starts at vertex 4.
        idx[0] = base;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base + 1;
        idx[4] = base + 3;
        idx[5] = base + 2;
    }
    r->drawTriangles(_texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                     static_cast<int>(_indices.size()), _desc.blend);
}

}  // namespace engine

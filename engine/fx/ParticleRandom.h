#pragma once
// A tiny seedable generator (xorshift32) so a seeded system plays the same
// way every run; tests rely on that.
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 1) { setSeed(seed); }
    void setSeed(uint32_t seed) {
        // Spread small seeds over the bits; zero would lock xorshift at zero.
        _state = seed * 2654435761u ^ 0x9E3779B9u;
        if (_state == 0) _state = 0x6D2B79F5u;
    }
    uint32_t next() {
        uint32_t x = _state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return _state = x;
    }
    // [0, 1)
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // [-1, 1), for "value + variance * spread()".
    float spread() { return unit() * 2.0f - 1.0f; }

private:
    uint32_t _state = 1;
};

}  // namespace engine

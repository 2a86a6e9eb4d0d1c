#pragma once
// The engine's random generator: seedable, and identical on every machine for a seed, so that
// tests and autoplay runs replay exactly.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    float range(float min, float max);  // uniform in [min, max], both ends included
    int range(int min, int max);        // uniform in [min, max); min when max <= min
    float value() { return range(0.0f, 1.0f); }  // uniform in [0, 1]
    uint32_t nextUInt32();

private:
    uint64_t seed_ = 1;
    uint64_t state_[2] = {};
};

}  // namespace engine

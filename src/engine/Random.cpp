/*
 * Draws repeatable pseudo-random numbers: setSeed expands one seed into two state words, and each
 * draw advances them, so the same seed and calls give the same sequence.
 */
#include "engine/Random.h"

namespace engine {

namespace {
// Steps x and scrambles it reversibly, so setSeed's two calls yield different words and the state
// is never all zero, where the generator would stay stuck.
uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    state_[0] = splitMix64(x);
    state_[1] = splitMix64(x);
}

uint32_t Random::nextUInt32() {
    // xoroshiro128+; the upper bits are the well-mixed ones.
    const uint64_t s0 = state_[0];
    uint64_t s1 = state_[1];
    const uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    state_[1] = (s1 << 37) | (s1 >> 27);
    return static_cast<uint32_t>(result >> 32);
}

float Random::range(float min, float max) {
    // 24 bits spread over [0, 1] with both ends reachable.
    const float u = static_cast<float>(nextUInt32() >> 8) / 16777215.0f;
    return min + (max - min) * u;
}

int Random::range(int min, int max) {
    // An empty range returns without using up a draw.
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales 32 bits to [0, span), so max is excluded: with span 6, a draw of 2147483648 gives 3.
    const uint64_t draw = (static_cast<uint64_t>(nextUInt32()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(draw));
}

}  // namespace engine

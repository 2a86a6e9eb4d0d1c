/*
 * Synthesises the three pickup sounds as sums of decaying sines. collectableSounds() runs strike()
 * once per clip on its first call and returns the same set afterwards.
 */
#include "content/collectables/CollectableSounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content {

namespace {

constexpr int RATE = 22050;  // samples per second
constexpr float TAU = 6.28318530718f;

// One partial of a struck sound: a sine that starts at `at` seconds and decays.
struct Partial {
    float at;         // seconds
    float frequency;  // Hz
    float level;      // 0 to 1
    float decay;      // per second
};

std::shared_ptr<const engine::AudioClip> strike(std::string name, double seconds,
                                                const std::vector<Partial>& partials) {
    // The length is cut to whole samples: 0.35 s gives 7717, not 7717.5.
    std::vector<float> samples(static_cast<size_t>(seconds * RATE), 0.0f);
    for (const Partial& p : partials) {
        // `at` must not be negative, as it becomes an unsigned index. A partial starting past the
        // end adds nothing.
        const size_t start = static_cast<size_t>(p.at * RATE);
        for (size_t i = start; i < samples.size(); ++i) {
            // Time runs from the partial's own start, so its sine enters at zero, without a click.
            const float t = static_cast<float>(i - start) / RATE;
            samples[i] += std::sin(TAU * p.frequency * t) * p.level * std::exp(-t * p.decay);
        }
    }
    for (float& s : samples)
        s = std::clamp(s, -1.0f, 1.0f);
    return engine::AudioClip::fromSamples(std::move(name), RATE, std::move(samples));
}

}  // namespace

const CollectableSounds& collectableSounds() {
    // The order must match the struct's fields; all three have one type, so a swap would still
    // compile.
    static const CollectableSounds sounds{
        strike("coinCollected", 0.35,
               {{0.0f, 1975.0f, 0.35f, 14.0f}, {0.06f, 2637.0f, 0.4f, 12.0f}}),
        strike("crystalCollected", 0.6,
               {{0.0f, 1047.0f, 0.3f, 8.0f},
                {0.08f, 1319.0f, 0.3f, 8.0f},
                {0.16f, 1568.0f, 0.3f, 7.0f},
                {0.16f, 3136.0f, 0.1f, 10.0f}}),
        strike("ammoBoxCollected", 0.3,
               {{0.0f, 180.0f, 0.5f, 25.0f},
                {0.0f, 1250.0f, 0.25f, 40.0f},
                {0.1f, 950.0f, 0.3f, 35.0f}}),
    };
    return sounds;
}

}  // namespace content

#pragma once
// A sound as data: its length and, when real audio is wanted, its samples. Headless runs may
// leave the samples empty; the length alone drives playback. Clips are shared read-only
// between sources (std::shared_ptr<const AudioClip>).

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    double length = 0.0;         // seconds of playback, 0 or more
    int sampleRate = 44100;      // samples per second of `samples`
    std::vector<float> samples;  // mono, each in [-1, 1]; may be empty

    // A clip whose length is that of its samples.
    static std::shared_ptr<const AudioClip> fromSamples(std::string name, int sampleRate,
                                                        std::vector<float> samples) {
        const double length =
            sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
        return std::make_shared<const AudioClip>(
            AudioClip{std::move(name), length, sampleRate, std::move(samples)});
    }
    // A clip of a given length without samples.
    static std::shared_ptr<const AudioClip> silent(std::string name, double length) {
        return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, 44100, {}});
    }
};

}  // namespace engine

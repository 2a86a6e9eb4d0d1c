/*
 * Computes the survivor's sounds from sine tones, a sawtooth and noise, reading no audio file.
 * Each builder function makes a Track of fixed length, adds thumps or a cry to its buffer at given
 * times, then takes the finished clip out, which ends that track's use. survivorSounds() runs the
 * builders and keeps their clips in one table, from which shotOf() picks by weapon.
 */
#include "content/player/SurvivorSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;  // samples per second
constexpr float TAU = 6.28318530718f;

// A small deterministic noise source, so that every run sounds the same.
class Noise {
  public:
    // The seed must not be zero: shifts and xors of zero give zero again, so next() would return
    // -1 for good.
    explicit Noise(uint32_t seed) : state_(seed) {}
    float next() {  // in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the state to 0 to 2, and the subtraction centres it: a state of
        // 2147483648 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// A buffer of a given length that sounds are mixed into.
class Track {
  public:
    // The length is rounded down to whole samples: 0.25 s gives 5512, not 5512.5.
    explicit Track(double seconds) : samples_(static_cast<size_t>(seconds * RATE), 0.0f) {}

    // A decaying tone from `from` to `to` Hz, starting at `at` seconds, with some noise.
    void thump(double at, double seconds, float from, float to, float level, float noiseShare,
               float decay, uint32_t seed) {
        Noise noise(seed);
        const size_t start = static_cast<size_t>(at * RATE);
        const size_t count = static_cast<size_t>(seconds * RATE);
        float phase = 0.0f;
        // The second condition cuts off a tone that would run past the end of the track.
        for (size_t i = 0; i < count && start + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / RATE;
            const float progress = static_cast<float>(i) / static_cast<float>(count);
            // The phase is summed sample by sample, so the pitch can glide without jumps in the
            // wave. At 110 Hz one step is about 0.031 radians.
            phase += TAU * (from + (to - from) * progress) / RATE;
            // The decay is a rate per second: at 45 the tone is down to about 2.7% of its level
            // after 0.08 s.
            const float envelope = std::exp(-t * decay) * level;
            const float tone = std::sin(phase) * (1.0f - noiseShare) + noise.next() * noiseShare;
            // Adding, not assigning, lets overlapping sounds mix.
            samples_[start + i] += tone * envelope;
        }
    }

    // A rough, vibrating voice falling from `from` to `to` Hz, swelling and fading.
    void cry(double seconds, float from, float to, float level) {
        const size_t count = std::min(samples_.size(), static_cast<size_t>(seconds * RATE));
        float phase = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / RATE;
            const float progress = static_cast<float>(i) / static_cast<float>(count);
            // The pitch wavers by 4% either way, seven times a second.
            const float vibrato = 1.0f + 0.04f * std::sin(TAU * 7.0f * t);
            phase += TAU * (from + (to - from) * progress) * vibrato / RATE;
            // A sawtooth from the same phase: the distance in turns to the nearest whole turn,
            // doubled to span -1 to 1. A quarter turn gives 0.5.
            const float saw = 2.0f * (phase / TAU - std::floor(phase / TAU + 0.5f));
            // Swells over the first 0.05 s, while a linear fade brings the end to silence.
            const float envelope = std::min(1.0f, t * 20.0f) * (1.0f - progress) * level;
            samples_[i] += (0.6f * saw + 0.4f * std::sin(phase)) * envelope;
        }
    }

    // Call it last, and once: it moves the samples out of the track. Clamping comes first because
    // mixed sounds can exceed full scale, as levels 0.7 and 0.4 in shotSound may add up to 1.1.
    std::shared_ptr<const engine::AudioClip> clip(std::string name) {
        for (float& s : samples_)
            s = std::clamp(s, -1.0f, 1.0f);
        return engine::AudioClip::fromSamples(std::move(name), RATE, std::move(samples_));
    }

  private:
    std::vector<float> samples_;
};

std::shared_ptr<const engine::AudioClip> footsteps() {
    // The steps start at 0 and 0.25 s of a 0.5 s clip, so that they stay evenly spaced when it
    // loops.
    Track track(0.5);
    track.thump(0.0, 0.08, 110.0f, 60.0f, 0.5f, 0.5f, 45.0f, 11);
    track.thump(0.25, 0.08, 100.0f, 55.0f, 0.45f, 0.5f, 45.0f, 12);
    return track.clip("survivorFootsteps");
}

std::shared_ptr<const engine::AudioClip> deathCry() {
    Track track(1.4);
    track.cry(1.4, 380.0f, 110.0f, 0.6f);
    return track.clip("survivorDeath");
}

std::shared_ptr<const engine::AudioClip> emptyClick() {
    Track track(0.12);
    track.thump(0.0, 0.12, 2400.0f, 1800.0f, 0.5f, 0.4f, 60.0f, 21);
    return track.clip("emptyShot");
}

std::shared_ptr<const engine::AudioClip> reloadSound() {
    Track track(2.0);
    track.thump(0.15, 0.1, 1600.0f, 900.0f, 0.55f, 0.5f, 40.0f, 31);  // the magazine comes out
    track.thump(0.55, 0.35, 500.0f, 700.0f, 0.15f, 0.9f, 4.0f, 32);   // a fresh one slides in
    track.thump(1.35, 0.12, 1300.0f, 800.0f, 0.6f, 0.5f, 35.0f, 33);  // it locks
    track.thump(1.75, 0.15, 900.0f, 300.0f, 0.6f, 0.6f, 30.0f, 34);   // the slide snaps home
    return track.clip("reloadAmmo");
}

std::shared_ptr<const engine::AudioClip> hitSound() {
    Track track(0.15);
    track.thump(0.0, 0.15, 180.0f, 60.0f, 0.7f, 0.35f, 30.0f, 41);
    return track.clip("shotHit");
}

std::shared_ptr<const engine::AudioClip> shotSound(std::string name, double seconds, float pitch,
                                                   uint32_t seed) {
    Track track(seconds);
    // Scaling the decay by the length leaves about 0.25% of the level at the end of any shot: 0.25
    // s gives a rate of 24, and exp(-6) remains.
    track.thump(0.0, seconds, pitch, pitch * 0.3f, 0.7f, 0.75f, 6.0f / static_cast<float>(seconds),
                seed);
    // A low thump under the first half gives the shot body; the next seed keeps its noise
    // different from the crack's.
    track.thump(0.0, seconds * 0.5, 140.0f, 50.0f, 0.4f, 0.1f, 30.0f, seed + 1);
    return track.clip(std::move(name));
}

}  // namespace

const std::shared_ptr<const engine::AudioClip>& SurvivorSounds::shotOf(WeaponType type) const {
    switch (type) {
        case WeaponType::AK47:
            return ak47Shot;
        case WeaponType::UZI:
            return uziShot;
        default:
            return pistolShot;
    }
}

const SurvivorSounds& survivorSounds() {
    // The values fill the struct by position and share one type, so a swapped pair would still
    // compile; keep them in the order of the fields.
    static const SurvivorSounds sounds{
        footsteps(),
        deathCry(),
        emptyClick(),
        reloadSound(),
        hitSound(),
        shotSound("pistolShot", 0.25, 900.0f, 51),
        shotSound("ak47Shot", 0.18, 700.0f, 61),
        shotSound("uziShot", 0.11, 1200.0f, 71),
    };
    return sounds;
}

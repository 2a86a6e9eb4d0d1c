#include "art/Soundtracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "art/ProceduralSounds.h"

namespace art::music {

namespace {

constexpr int RATE = sounds::SAMPLE_RATE;
constexpr double TAU = 6.283185307179586;

// A sine table, so that long tracks cost additions and lookups rather than sin() per sample.
const std::array<float, 4096>& sineTable() {
    static const std::array<float, 4096> table = [] {
        std::array<float, 4096> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(TAU * static_cast<double>(i) / 4096.0));
        return t;
    }();
    return table;
}

float sine(double phase) {  // phase in turns
    const double p = phase - std::floor(phase);
    return sineTable()[static_cast<size_t>(p * 4096.0) & 4095u];
}

float pitch(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

enum class Voice { PAD, BASS, PLUCK, BELL, DRONE };

// A mono buffer the parts are written into, additively.
class Score {
  public:
    explicit Score(size_t samples) : out_(samples, 0.0f) {}

    // One note of `seconds` from `start`: the voice shapes the wave and its envelope.
    void play(Voice voice, double start, double seconds, float frequency, float amp) {
        const auto first = static_cast<size_t>(start * RATE);
        const size_t count = static_cast<size_t>(seconds * RATE);
        const size_t last = std::min(out_.size(), first + count);
        const double step = frequency / RATE;
        double phase = 0.0, phase2 = 0.0, mod = 0.0;
        float low = 0.0f;
        for (size_t i = first; i < last; ++i) {
            const float t = static_cast<float>(i - first) / RATE;
            const float left = static_cast<float>(seconds) - t;
            phase += step;
            float v = 0.0f, env = 1.0f;
            switch (voice) {
                case Voice::PAD: {  // two detuned triangles, slow swell and fade
                    phase2 += step * 1.004;
                    v = triangle(phase) * 0.6f + triangle(phase2) * 0.4f;
                    env = std::min({1.0f, t / 0.4f, left / 0.5f});
                    break;
                }
                case Voice::BASS: {  // a saw through a one-pole low pass, plucked
                    const auto p = static_cast<float>(phase - std::floor(phase));
                    low += (2.0f * p - 1.0f - low) * 0.12f;
                    v = low * 1.6f;
                    env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.22f) * std::min(1.0f, left / 0.01f);
                    break;
                }
                case Voice::PLUCK: {  // a narrow pulse with a quick decay
                    const auto p = static_cast<float>(phase - std::floor(phase));
                    v = p < 0.3f ? 0.6f : -0.4f;
                    env = std::min(1.0f, t / 0.003f) * std::exp(-t / 0.08f);
                    break;
                }
                case Voice::BELL: {  // inharmonic FM: the strange planet's chime
                    mod += step * 3.53;
                    v = sine(phase + 1.8 * std::exp(-t / 0.6f) * sine(mod));
                    env = std::min(1.0f, t / 0.005f) * std::exp(-t / 0.9f);
                    break;
                }
                case Voice::DRONE: {  // a low sine with a slow wobble
                    mod += 0.35 / RATE;
                    v = sine(phase + 0.15 * sine(mod)) + 0.3f * triangle(phase * 2.0);
                    env = std::min({1.0f, t / 1.5f, left / 1.5f});
                    break;
                }
            }
            out_[i] += v * env * amp;
        }
    }

    void kick(double start, float amp) {
        const auto first = static_cast<size_t>(start * RATE);
        const size_t last = std::min(out_.size(), first + static_cast<size_t>(0.3 * RATE));
        double phase = 0.0;
        for (size_t i = first; i < last; ++i) {
            const float t = static_cast<float>(i - first) / RATE;
            phase += (45.0 + 110.0 * std::exp(-t / 0.03f)) / RATE;
            out_[i] += sine(phase) * std::exp(-t / 0.1f) * amp;
        }
    }

    // Noise hits: a snare (`bright` about 0.5) or a hat (`bright` near 1, short).
    void hit(double start, double seconds, float amp, float decay, float bright) {
        const auto first = static_cast<size_t>(start * RATE);
        const size_t last = std::min(out_.size(), first + static_cast<size_t>(seconds * RATE));
        float low = 0.0f, previous = 0.0f;
        for (size_t i = first; i < last; ++i) {
            const float t = static_cast<float>(i - first) / RATE;
            const float n = white();
            low += (n - low) * bright;
            const float v = bright > 0.9f ? n - previous : low;  // hats: the noise's edges only
            previous = n;
            out_[i] += v * std::exp(-t / decay) * amp;
        }
    }

    // A rising filtered noise into the next section.
    void riser(double start, double seconds, float amp) {
        const auto first = static_cast<size_t>(start * RATE);
        const size_t last = std::min(out_.size(), first + static_cast<size_t>(seconds * RATE));
        float low = 0.0f;
        for (size_t i = first; i < last; ++i) {
            const float f = static_cast<float>(i - first) / static_cast<float>(seconds * RATE);
            low += (white() - low) * (0.02f + 0.5f * f);
            out_[i] += low * f * f * amp;
        }
    }

    std::vector<float> finish(float gain) {
        // A short fade at both ends, then gentle saturation inside [-1, 1].
        const size_t fade = std::min(out_.size() / 2, static_cast<size_t>(RATE / 20));
        for (size_t i = 0; i < fade; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(fade);
            out_[i] *= f;
            out_[out_.size() - 1 - i] *= f;
        }
        for (float& s : out_)
            s = std::tanh(s * gain);
        return std::move(out_);
    }

  private:
    static float triangle(double phase) {
        const auto p = static_cast<float>(phase - std::floor(phase));
        return 4.0f * std::abs(p - 0.5f) - 1.0f;
    }
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 20001u) / 10000.0f - 1.0f;
    }

    std::vector<float> out_;
    uint32_t state_ = 0x9e3779b9u;
};

// Which parts play in a section; levels from 0 (silent) up.
struct Section {
    int bars;
    float drums, bass, pluck, pad, bell, drone;
};

// A track as data: a tempo, a loop of chords (one a bar, semitones from A4, lowest note first),
// 16-step drum patterns and its sections in order.
struct Plan {
    double bpm;
    std::vector<std::array<int, 3>> chords;
    const char* kick;   // 'x' on the steps that sound
    const char* snare;
    const char* hat;
    const char* bassline;  // per step: '0'-'2' the chord's note, '.' rest
    std::vector<Section> sections;
};

double lengthOf(const Plan& plan) {
    int bars = 0;
    for (const Section& s : plan.sections)
        bars += s.bars;
    return bars * 4.0 * 60.0 / plan.bpm;
}

// The track's samples: its bars and a little tail for the last notes' release.
size_t sampleCount(const Plan& plan) { return static_cast<size_t>((lengthOf(plan) + 0.05) * RATE); }

std::vector<float> render(const Plan& plan) {
    const double step = 60.0 / plan.bpm / 4.0;  // a sixteenth
    const double bar = step * 16.0;
    Score score(sampleCount(plan));
    int barIndex = 0;
    for (const Section& section : plan.sections) {
        for (int b = 0; b < section.bars; ++b, ++barIndex) {
            const double at = bar * barIndex;
            const auto& chord = plan.chords[static_cast<size_t>(barIndex) % plan.chords.size()];
            if (section.pad > 0.0f) {
                for (const int n : chord)
                    score.play(Voice::PAD, at, bar + 0.3, pitch(n), 0.05f * section.pad);
            }
            if (section.drone > 0.0f && b % 4 == 0) {
                score.play(Voice::DRONE, at, bar * 4.0 + 0.5, pitch(chord[0] - 36),
                           0.16f * section.drone);
            }
            if (section.bell > 0.0f && b % 2 == 0) {
                score.play(Voice::BELL, at, bar * 1.5, pitch(chord[2] + 12), 0.09f * section.bell);
                score.play(Voice::BELL, at + step * 6.0, bar, pitch(chord[1] + 19),
                           0.05f * section.bell);
            }
            for (int s = 0; s < 16; ++s) {
                const double t = at + step * s;
                if (section.bass > 0.0f && plan.bassline[s] != '.') {
                    const int n = chord[static_cast<size_t>(plan.bassline[s] - '0')] - 24;
                    score.play(Voice::BASS, t, step * 1.8, pitch(n), 0.32f * section.bass);
                }
                if (section.pluck > 0.0f) {
                    // Up the chord and back, an octave higher every other beat.
                    static constexpr int ORDER[4] = {0, 1, 2, 1};
                    const int n = chord[static_cast<size_t>(ORDER[s % 4])] + ((s / 4) % 2 ? 12 : 0);
                    score.play(Voice::PLUCK, t, step * 1.5, pitch(n), 0.07f * section.pluck);
                }
                if (section.drums <= 0.0f) continue;
                if (plan.kick[s] == 'x') score.kick(t, 0.7f * section.drums);
                if (plan.snare[s] == 'x') score.hit(t, 0.22, 0.4f * section.drums, 0.06f, 0.55f);
                if (plan.hat[s] == 'x') score.hit(t, 0.05, 0.22f * section.drums, 0.012f, 0.98f);
            }
        }
        // Into the next section.
        score.riser(bar * barIndex - bar, bar, 0.12f);
    }
    return score.finish(1.1f);
}

// Chords as semitones from A4, lowest first.
constexpr std::array<int, 3> MINOR(int root) { return {root, root + 3, root + 7}; }
constexpr std::array<int, 3> MAJOR(int root) { return {root, root + 4, root + 7}; }
constexpr std::array<int, 3> SUS(int root) { return {root, root + 5, root + 7}; }

const std::map<std::string_view, Plan>& plans() {
    static const std::map<std::string_view, Plan> table = {
        // D minor with the flat second: Dm Eb Dm C, a siege march.
        {RED_DUST_SIEGE,
         {132.0,
          {MINOR(-7), MAJOR(-6), MINOR(-7), MAJOR(-9), MINOR(-7), MAJOR(-6), MAJOR(-4), SUS(-9)},
          "x...x...x...x...",
          "....x.......x...",
          "..x...x...x...xx",
          "0.00.0.00.0.0.20",
          {{8, 0, 0, 0, 1.0f, 1.0f, 1.0f},
           {16, 1.0f, 1.0f, 0, 0.8f, 0, 0},
           {16, 1.0f, 1.0f, 1.0f, 0.6f, 0.6f, 0},
           {8, 0.5f, 1.0f, 0, 1.0f, 1.0f, 1.0f},
           {16, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f, 0},
           {4, 0, 0, 0, 1.0f, 1.0f, 1.0f}}}},
        // E minor, heavy half time: Em C Am B7-ish, with the hive's bells.
        {HIVE_PULSE,
         {104.0,
          {MINOR(-5), MAJOR(-9), MINOR(0), MAJOR(2), MINOR(-5), MAJOR(-9), SUS(-7), MAJOR(2)},
          "x.....x...x.....",
          "........x.......",
          "x.x.x.x.x.x.x.x.",
          "0.....0...1...0.",
          {{8, 0, 0, 0, 0.6f, 1.0f, 1.0f},
           {16, 1.0f, 1.0f, 0, 1.0f, 0.6f, 0.5f},
           {8, 1.0f, 1.0f, 1.0f, 0.6f, 1.0f, 0},
           {8, 0, 0.8f, 0, 1.0f, 1.0f, 1.0f},
           {16, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f, 0.5f},
           {4, 0, 0, 0, 1.0f, 1.0f, 1.0f}}}},
        // A minor at a run: Am F G Em, broken beat, for the ship's drop onto the planet.
        {ORBITAL_DROP,
         {150.0,
          {MINOR(0), MAJOR(-4), MAJOR(-2), MINOR(-5), MINOR(0), MAJOR(-4), MAJOR(-2), MAJOR(-5)},
          "x.....x.x.......",
          "....x.......x..x",
          "xxxxxxxxxxxxxxxx",
          "0.0.0.000.0.0.10",
          {{8, 0.5f, 0, 1.0f, 0.8f, 0, 0},
           {16, 1.0f, 1.0f, 1.0f, 0.6f, 0, 0},
           {8, 0, 1.0f, 0, 1.0f, 1.0f, 1.0f},
           {24, 1.0f, 1.0f, 1.0f, 0.8f, 0.5f, 0},
           {16, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.6f},
           {4, 0, 0, 0, 1.0f, 1.0f, 0}}}},
        // F sharp minor, a slow tense build: F#m D Bm C#, toms instead of a snare.
        {LAST_LIGHT,
         {92.0,
          {MINOR(-3), MAJOR(-7), MINOR(2), MAJOR(4), MINOR(-3), MAJOR(-7), SUS(-10), MAJOR(-8)},
          "x.......x.x.....",
          "............x...",
          "....x.......x...",
          "0.......0.2.....",
          {{8, 0, 0, 0, 1.0f, 1.0f, 1.0f},
           {8, 0.6f, 1.0f, 0, 1.0f, 1.0f, 1.0f},
           {16, 1.0f, 1.0f, 0.8f, 0.8f, 0.6f, 0.6f},
           {16, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0},
           {4, 0, 0, 0, 1.0f, 1.0f, 1.0f}}}},
    };
    return table;
}

}  // namespace

const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> list = {RED_DUST_SIEGE, HIVE_PULSE, ORBITAL_DROP,
                                                       LAST_LIGHT};
    return list;
}

std::shared_ptr<const engine::AudioClip> clip(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    const auto plan = plans().find(name);
    if (plan == plans().end()) return nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto it = made.find(name);
        if (it != made.end()) return it->second;
    }
    // Synthesized outside the lock, so that several tracks are made at once on several
    // threads; a track two threads made at the same time is kept once.
    auto clip = engine::AudioClip::fromSamples(std::string(name), RATE, render(plan->second));
    const std::lock_guard<std::mutex> lock(mutex);
    return made.emplace(std::string(name), std::move(clip)).first->second;
}

std::vector<std::shared_ptr<const engine::AudioClip>> all() {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const std::string_view name : names()) {
        const size_t samples = sampleCount(plans().find(name)->second);
        clips.push_back(engine::AudioClip::silent(
            std::string(name), static_cast<double>(samples) / static_cast<double>(RATE)));
    }
    return clips;
}

}  // namespace art::music

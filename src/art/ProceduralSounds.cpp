/*
 * Builds the game's sound clips as mono samples from oscillators and filtered noise. A recipe
 * function creates a Synth, mixes tones and noise bursts into its buffer at chosen times, then
 * calls finish() last to limit the sum and hand the buffer over. The makers() table ties each
 * public name to a recipe, and both names() and clip() read that table, so a new entry there
 * reaches both. clip() runs a recipe the first time its name is asked for and keeps the result in
 * a cache guarded by a mutex.
 */
#include "art/ProceduralSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace art::sounds {

namespace {

constexpr float TAU = 6.28318530718f;

// SQUARE is generated at a peak of 0.7 and the others at 1, so equal `amp` values do not give
// equal peaks.
enum class Wave { SINE, SQUARE, SAW, TRIANGLE };

// A mono buffer that sounds are written into, additively.
class Synth {
  public:
    // The length is fixed here and rounded down to whole samples: 0.5 s gives 11025. Later writes
    // never extend it.
    explicit Synth(double seconds) : samples_(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f) {}

    // A tone gliding from f0 to f1 Hz (exponentially) with a quick attack and an exponential
    // decay of `decay` seconds per e-fold; `seconds` long from `start`.
    void tone(double start, double seconds, float f0, float f1, float amp, Wave wave, float decay,
              float attack = 0.003f) {
        // Counted in turns and summed sample by sample, because the frequency changes during a
        // glide; computing it from f * t would bend the pitch wrongly.
        double phase = 0.0;
        forRange(start, seconds, [&](size_t i, float t) {
            // Equal times give equal musical intervals: 180 to 45 Hz passes 90 Hz halfway. The
            // ratio needs f0 and f1 to be above zero.
            const float f = f0 * std::pow(f1 / f0, t / static_cast<float>(seconds));
            phase += static_cast<double>(f) / SAMPLE_RATE;
            const auto p = static_cast<float>(phase - std::floor(phase));
            float v = 0.0f;
            switch (wave) {
                case Wave::SINE:
                    v = std::sin(TAU * p);
                    break;
                case Wave::SQUARE:
                    v = p < 0.5f ? 0.7f : -0.7f;
                    break;
                case Wave::SAW:
                    v = 2.0f * p - 1.0f;
                    break;
                case Wave::TRIANGLE:
                    v = 4.0f * std::abs(p - 0.5f) - 1.0f;
                    break;
            }
            samples_[i] += v * amp * envelope(t, attack, decay);
        });
    }

    // Noise, low-passed (`brightness` 0 dull to 1 bright), with the same envelope.
    void noise(double start, double seconds, float amp, float decay, float brightness,
               float attack = 0.001f) {
        float low = 0.0f;
        forRange(start, seconds, [&](size_t i, float t) {
            // A one-pole low pass: `low` moves a fraction of the way to each new random value. At
            // 1 the noise passes unfiltered; small values smooth it and also make it quieter, so
            // dull layers need a higher `amp`.
            low += (white() - low) * brightness;
            samples_[i] += low * amp * envelope(t, attack, decay);
        });
    }

    // Gentle saturation so loud layers stay inside [-1, 1].
    std::vector<float> finish(float gain = 1.0f) {
        for (float& s : samples_)
            s = std::tanh(s * gain);
        // The move empties the buffer without copying it, so this must be the last call on a
        // Synth; later tones would find no samples to write to.
        return std::move(samples_);
    }

    // Xorshift noise in [-1, 1]. The state must never be zero, or it would stay zero. Every Synth
    // starts from the same seed, so a recipe gives the same samples each time.
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 20001u) / 10000.0f - 1.0f;
    }

  private:
    // A linear rise times an exponential fall that starts at t = 0, not after the attack. With a
    // decay of 0.1 s the fall alone is at about 37% after 0.1 s. The floor on `decay` avoids
    // dividing by zero.
    static float envelope(float t, float attack, float decay) {
        const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
        return rise * std::exp(-t / std::max(decay, 1e-4f));
    }
    // Calls `write` with the buffer index and the time since the sound began. A negative start is
    // moved to 0, and whatever runs past the buffer's end is dropped, so recipes may overshoot;
    // `seconds` must not be negative.
    void forRange(double start, double seconds, const std::function<void(size_t, float)>& write) {
        const auto first = static_cast<size_t>(std::max(0.0, start) * SAMPLE_RATE);
        const size_t last =
            std::min(samples_.size(), first + static_cast<size_t>(seconds * SAMPLE_RATE));
        for (size_t i = first; i < last; ++i)
            write(i, static_cast<float>(i - first) / SAMPLE_RATE);
    }

    std::vector<float> samples_;
    uint32_t state_ = 2463534242u;
};

// Twelve semitones double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
float note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// `pitch` moves only the sine thump and `body` sets its level, while `length` stretches both main
// decays. At pitch 1.2 the thump falls from 216 to 54 Hz. The 0.02 s crack on top is the same for
// every weapon.
std::vector<float> shot(float pitch, float body, float length) {
    Synth s(length);
    s.noise(0.0, length, 0.9f, length * 0.22f, 0.55f);
    s.tone(0.0, length, 180.0f * pitch, 45.0f * pitch, body, Wave::SINE, length * 0.3f);
    s.noise(0.0, 0.02, 0.6f, 0.006f, 0.95f);
    return s.finish(1.4f);
}

std::vector<float> footsteps() {
    Synth s(0.5);
    // Steps half a buffer apart keep an even pace when the clip loops.
    for (const double at : {0.0, 0.25}) {
        s.noise(at, 0.12, 0.5f, 0.03f, 0.12f, 0.004f);
        s.tone(at, 0.08, 90.0f, 60.0f, 0.35f, Wave::SINE, 0.025f);
    }
    return s.finish();
}

std::vector<float> reload() {
    Synth s(2.0);
    s.noise(0.1, 0.06, 0.8f, 0.012f, 0.8f);  // magazine out
    s.tone(0.1, 0.05, 900.0f, 700.0f, 0.3f, Wave::SQUARE, 0.01f);
    s.noise(0.55, 0.35, 0.18f, 0.2f, 0.35f, 0.05f);  // sliding the new one
    s.noise(1.15, 0.07, 0.9f, 0.015f, 0.85f);        // magazine in
    s.tone(1.15, 0.06, 600.0f, 420.0f, 0.35f, Wave::SQUARE, 0.015f);
    s.noise(1.62, 0.05, 0.8f, 0.01f, 0.9f);  // bolt back
    s.noise(1.75, 0.08, 1.0f, 0.02f, 0.8f);  // and home
    s.tone(1.75, 0.07, 1200.0f, 800.0f, 0.25f, Wave::SQUARE, 0.015f);
    return s.finish();
}

std::vector<float> skitter(double length, int clicks, float pitch) {
    Synth s(length);
    for (int i = 0; i < clicks; ++i) {
        // Even spacing plus 0 to 16 ms of random delay. With 12 clicks in 0.6 s they lie 50 ms
        // apart, so they stay in order, and the last ends by 0.596 s, inside the clip.
        const double at = length * static_cast<double>(i) / clicks + 0.008 * (s.white() + 1.0f);
        s.noise(at, 0.03, 0.45f, 0.005f, 0.7f);
        s.tone(at, 0.02, 2400.0f * pitch, 1800.0f * pitch, 0.12f, Wave::TRIANGLE, 0.005f);
    }
    return s.finish();
}

std::vector<float> stomps(double length) {
    Synth s(length);
    for (const double at : {0.0, length * 0.5}) {
        s.tone(at, 0.25, 70.0f, 35.0f, 0.9f, Wave::SINE, 0.08f);
        s.noise(at, 0.2, 0.4f, 0.06f, 0.08f);
    }
    return s.finish(1.2f);
}

std::vector<float> bite(float pitch, double length) {
    Synth s(length);
    s.noise(0.0, length, 0.5f, static_cast<float>(length) * 0.4f, 0.9f, 0.02f);  // hiss
    s.tone(0.0, length, 300.0f * pitch, 150.0f * pitch, 0.4f, Wave::SAW,
           static_cast<float>(length) * 0.35f, 0.01f);
    s.noise(length * 0.45, 0.08, 0.9f, 0.02f, 0.4f);  // the crunch
    return s.finish(1.2f);
}

std::vector<float> cry(float from, float to, double length, Wave wave, float growl) {
    Synth s(length);
    s.tone(0.0, length, from, to, 0.55f, wave, static_cast<float>(length) * 0.45f, 0.02f);
    // The second voice starts a fifth above the first and closes in to 1.4 times its pitch: 420 to
    // 120 Hz is joined by 630 to 168 Hz. It stays a saw whatever `wave` is.
    s.tone(0.0, length, from * 1.5f, to * 1.4f, 0.25f, Wave::SAW, static_cast<float>(length) * 0.3f,
           0.02f);
    s.noise(0.0, length, growl, static_cast<float>(length) * 0.4f, 0.3f, 0.02f);
    return s.finish(1.3f);
}

std::vector<float> chime(const std::vector<int>& notes, double gap, double length, float amp) {
    Synth s(length);
    for (size_t i = 0; i < notes.size(); ++i) {
        const float f = note(notes[i]);
        // Each note starts `gap` after the one before and may ring to the clip's end, so the last
        // must start before `length`: five notes 0.08 s apart start by 0.32 s.
        s.tone(gap * static_cast<double>(i), length - gap * static_cast<double>(i), f, f, amp,
               Wave::TRIANGLE, 0.12f);
        s.tone(gap * static_cast<double>(i), length - gap * static_cast<double>(i), f * 2.0f,
               f * 2.0f, amp * 0.3f, Wave::SINE, 0.08f);
    }
    return s.finish();
}

std::vector<float> ammo() {
    Synth s(0.4);
    s.noise(0.0, 0.1, 0.8f, 0.03f, 0.5f);
    s.tone(0.0, 0.15, 500.0f, 420.0f, 0.3f, Wave::SQUARE, 0.04f);
    s.tone(0.12, 0.28, note(7), note(7), 0.25f, Wave::TRIANGLE, 0.1f);
    s.tone(0.2, 0.2, note(14), note(14), 0.2f, Wave::TRIANGLE, 0.08f);
    return s.finish();
}

// A loop of `bars` bars of 4 beats: chords as semitones from A4, a bass, an arpeggio and
// (when `drums`) kick, snare and hats.
std::vector<float> music(const std::vector<std::vector<int>>& chords, double bpm, int barsPerChord,
                         bool drums, float padLevel) {
    const double beat = 60.0 / bpm;
    const double bar = beat * 4.0;
    // Four chords of 2 bars at 126 bpm make 8 bars of about 1.9 s, or 15.2 s in all.
    const double total = bar * static_cast<double>(barsPerChord * static_cast<int>(chords.size()));
    Synth s(total);
    for (size_t c = 0; c < chords.size(); ++c) {
        const std::vector<int>& chord = chords[c];
        const double start = bar * static_cast<double>(barsPerChord * static_cast<int>(c));
        const double span = bar * barsPerChord;
        for (const int n : chord) {  // the pad: two slightly apart voices per note
            // A 40 s decay holds the pad nearly level: after a 5.7 s span it is still at about
            // 87%. The second voice, 0.3% sharp, beats slowly against the first, about 1.3 times a
            // second at 440 Hz.
            s.tone(start, span, note(n), note(n), padLevel, Wave::TRIANGLE, 40.0f, 0.6f);
            s.tone(start, span, note(n) * 1.003f, note(n) * 1.003f, padLevel * 0.6f, Wave::SAW,
                   40.0f, 0.8f);
        }
        // Eight steps to a bar, each half a beat.
        const int steps = barsPerChord * 8;
        for (int i = 0; i < steps; ++i) {
            const double at = start + beat * 0.5 * i;
            if (i % 2 == 0) {
                // The chord's first entry, two octaves down, is the bass, so chords must not be
                // empty and their order matters.
                const float f = note(chord[0] - 24);
                s.tone(at, beat * 0.45, f, f, drums ? 0.35f : 0.2f, Wave::SAW, 0.15f, 0.005f);
            }
            // Cycles through the chord, an octave up for four steps and then as written for four:
            // {0, 3, 7} plays 12, 15, 19, 12, 3, 7, 0, 3.
            const int arp =
                chord[static_cast<size_t>(i) % chord.size()] + ((i / 4) % 2 == 0 ? 12 : 0);
            s.tone(at, beat * 0.5, note(arp), note(arp), drums ? 0.09f : 0.07f, Wave::SQUARE, 0.09f,
                   0.004f);
            // Ends the step for drumless tracks, so parts meant for both kinds must come before
            // it.
            if (!drums) continue;
            if (i % 4 == 0) s.tone(at, 0.3, 150.0f, 40.0f, 0.8f, Wave::SINE, 0.09f);  // kick
            if (i % 8 == 4) s.noise(at, 0.25, 0.45f, 0.07f, 0.6f);                    // snare
            s.noise(at + beat * 0.25, 0.05, 0.12f, 0.012f, 0.98f);                    // hat
        }
    }
    return s.finish(0.9f);
}

using Maker = std::vector<float> (*)();

const std::map<std::string_view, Maker>& makers() {
    // Lambdas without captures convert to plain function pointers, so nothing is synthesized while
    // the table is built.
    static const std::map<std::string_view, Maker> table = {
        {FOOTSTEPS, [] { return footsteps(); }},
        {PLAYER_DEATH, [] { return cry(420.0f, 120.0f, 1.2, Wave::SAW, 0.15f); }},
        {PLAYER_HURT,
         [] {
             Synth s(0.32);
             s.tone(0.0, 0.12, 110.0f, 50.0f, 0.9f, Wave::SINE, 0.04f);  // the blow
             s.noise(0.0, 0.08, 0.7f, 0.02f, 0.35f);
             s.tone(0.03, 0.29, 310.0f, 180.0f, 0.5f, Wave::SAW, 0.1f, 0.015f);  // the grunt
             s.tone(0.03, 0.29, 465.0f, 250.0f, 0.2f, Wave::SQUARE, 0.08f, 0.015f);
             return s.finish(1.5f);
         }},
        {PISTOL_SHOT, [] { return shot(1.2f, 0.7f, 0.25f); }},
        {AK47_SHOT, [] { return shot(0.8f, 1.0f, 0.3f); }},
        {UZI_SHOT, [] { return shot(1.6f, 0.5f, 0.14f); }},
        {EMPTY_CLICK,
         [] {
             Synth s(0.08);
             s.noise(0.0, 0.03, 0.7f, 0.004f, 0.95f);
             s.tone(0.0, 0.04, 3200.0f, 2500.0f, 0.3f, Wave::SQUARE, 0.006f);
             return s.finish();
         }},
        {RELOAD, [] { return reload(); }},
        {SHOT_HIT,
         [] {
             Synth s(0.15);
             s.noise(0.0, 0.15, 0.8f, 0.03f, 0.3f);
             s.tone(0.0, 0.12, 220.0f, 90.0f, 0.5f, Wave::SINE, 0.04f);
             return s.finish(1.2f);
         }},
        {SPIDER_RUN, [] { return skitter(0.6, 12, 1.0f); }},
        {SPIDER_BITE, [] { return bite(1.4f, 0.3); }},
        {SPIDER_DEATH, [] { return cry(1500.0f, 300.0f, 0.7, Wave::SQUARE, 0.35f); }},
        {MONSTER_RUN, [] { return stomps(0.8); }},
        {MONSTER_BITE, [] { return bite(0.6f, 0.45); }},
        {MONSTER_DEATH, [] { return cry(260.0f, 60.0f, 1.1, Wave::SAW, 0.5f); }},
        {NEST_DEATH,
         [] {
             Synth s(1.5);
             s.noise(0.0, 1.5, 0.9f, 0.6f, 0.06f, 0.05f);
             s.tone(0.0, 1.5, 90.0f, 30.0f, 0.7f, Wave::SINE, 0.7f, 0.05f);
             return s.finish(1.3f);
         }},
        {COIN_PICKUP,
         [] {
             return chime({14, 19}, 0.07, 0.3, 0.35f);
         }},
        {CRYSTAL_PICKUP,
         [] {
             return chime({12, 16, 19, 24}, 0.06, 0.55, 0.28f);
         }},
        {AMMO_PICKUP, [] { return ammo(); }},
        {BUTTON_CLICK,
         [] {
             Synth s(0.06);
             s.tone(0.0, 0.05, 1400.0f, 1000.0f, 0.35f, Wave::TRIANGLE, 0.012f);
             return s.finish();
         }},
        {PURCHASE,
         [] {
             return chime({7, 12, 16, 19, 24}, 0.08, 0.8, 0.3f);
         }},
        {WEAPON_UNLOCKED,
         [] {
             return chime({0, 7, 12}, 0.03, 0.25, 0.3f);
         }},
        // Am - F - C - G, slow and soft.
        {MENU_MUSIC,
         [] {
             return music({{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}, 84.0, 2, false, 0.05f);
         }},
        // Am - Am - F - E, with drums.
        {GAME_MUSIC,
         [] {
             return music({{0, 3, 7}, {0, 3, 7}, {-4, 0, 3}, {-5, -1, 2}}, 126.0, 2, true, 0.035f);
         }},
    };
    return table;
}

}  // namespace

const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> list;
        // Follows the map's order, which is alphabetical by name and not the order of declaration.
        for (const auto& entry : makers())
            list.push_back(entry.first);
        return list;
    }();
    return all;
}

std::shared_ptr<const engine::AudioClip> clip(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    // The table does not change once built, so this lookup needs no lock. Unknown names return
    // here and are not cached.
    const auto maker = makers().find(name);
    if (maker == makers().end()) return nullptr;
    // Held through the synthesis as well, so two threads asking for the same new clip make it
    // once; the price is that requests for other clips wait too.
    const std::lock_guard<std::mutex> lock(mutex);
    const auto it = made.find(name);
    if (it != made.end()) return it->second;
    auto clip = engine::AudioClip::fromSamples(std::string(name), SAMPLE_RATE, maker->second());
    made.emplace(std::string(name), clip);
    return clip;
}

}  // namespace art::sounds

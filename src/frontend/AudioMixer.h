#pragma once
// The sound device: mixes the world's audible sources (AudioSystem::audibleSources) with their
// clips, volumes, loops and positions into an SDL audio device. The engine owns where each
// source is in its clip; the mixer plays on smoothly from there and only jumps when the two
// drift apart (a seek, a restart). A source that stops being audible (stopped, paused, or held
// by a paused game) goes silent at once. Without a sound device the game runs silently.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace frontend {

class AudioMixer {
  public:
    static constexpr int MAX_VOICES = 48;  // the loudest sources mixed at once

    AudioMixer();  // opens the default device; silent when there is none
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool open() const { return device_ != 0; }
    // Takes this frame's audible sources; call once a frame after the world's step.
    void update(engine::World& world);
    float masterVolume = 0.8f;  // [0, 1], over every source

    // --- The mixing itself (the device's thread calls it; tests call it directly) ---
    struct Voice {
        const void* source = nullptr;  // identity with the serial below
        uint32_t serial = 0;
        std::shared_ptr<const engine::AudioClip> clip;
        double position = 0.0;  // seconds into the clip
        float volume = 0.0f;    // target
        float gain = 0.0f;      // current, glides to volume to avoid clicks
        bool loop = false;
        bool finished = false;
    };
    // Brings the voices in line with the audible sounds.
    static void follow(std::vector<Voice>& voices,
                       const std::vector<engine::AudibleSound>& audible);
    // Adds `frames` stereo frames at `rate` Hz of every voice into `out` (interleaved L R),
    // advancing the voices.
    static void mix(std::vector<Voice>& voices, float* out, int frames, int rate, float master);

  private:
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::vector<Voice> voices_;  // shared with the device thread under its lock
    std::vector<engine::AudibleSound> audible_;
    float mixVolume_ = 0.8f;  // masterVolume as the device thread sees it
};

}  // namespace frontend

#pragma once
// The background music: random tracks one after the other for as long as the application runs,
// each started at the profile's music volume. The source plays on while a game is paused, so the
// wait between checks runs in real time too. The tracks may start as silent clips of the right
// length (a run that plays no sound never synthesizes them) and be given their samples later.

#include <memory>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

class SoundtrackController : public engine::ComponentT<SoundtrackController> {
  public:
    static constexpr double CHECK_INTERVAL = 2.0;  // seconds between looks at the source

    static inline SoundtrackController* Instance = nullptr;

    // --- Scene references ---
    engine::AudioSource* audioSource = nullptr;                    // plays the music
    std::vector<std::shared_ptr<const engine::AudioClip>> soundtracks;  // at least one

    void awake() override { Instance = this; }
    void start() override;
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // The heard tracks: each replaces the track of its name in `soundtracks` (of the same
    // length). A track playing goes on from where it is, so the music's timing, and with it
    // the tracks' draws, stay those of a run without sound.
    void voice(const std::vector<std::shared_ptr<const engine::AudioClip>>& heard);

    // --- Routines ---
    engine::Routine playSoundtracks();

  private:
    // The tracks' draws come from a generator of their own, seeded from the world's seed: a seed
    // replays the same music, and the music takes no draws from the game's sequence.
    engine::Random random_;
    // Starts a random track at the profile's music volume when the source is silent.
    void playNextWhenSilent();
};

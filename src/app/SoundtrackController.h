#pragma once
// The background music: random tracks one after the other for as long as the application runs,
// each started at the profile's music volume. The source plays on while a game is paused, so the
// wait between checks runs in real time too.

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

    // --- Scene references ---
    engine::AudioSource* audioSource = nullptr;                    // plays the music
    std::vector<std::shared_ptr<const engine::AudioClip>> soundtracks;  // at least one

    void start() override;

    // --- Routines ---
    engine::Routine playSoundtracks();

  private:
    // The tracks' draws come from a generator of their own, seeded from the world's seed: a seed
    // replays the same music, and the music takes no draws from the game's sequence.
    engine::Random random_;
    // Starts a random track at the profile's music volume when the source is silent.
    void playNextWhenSilent();
};

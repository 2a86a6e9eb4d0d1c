/*
 * Plays one random track after another through a single audio source. start seeds the track
 * generator and launches a routine that looks at the source every CHECK_INTERVAL; once the source
 * is silent, it sets the volume, picks a clip and plays it. voice swaps clips in that same list
 * and takes no random draw, so the coming picks stay the same.
 */
#include "app/SoundtrackController.h"

#include "engine/Random.h"
#include "engine/Wiring.h"
#include "engine/audio/AudioSource.h"
#include "progress/GameData.h"

namespace {
constexpr uint64_t MUSIC_STREAM = 0x6d75736963ull;  // sets the music's draws apart from the game's
}  // namespace

void SoundtrackController::start() {
    random_.setSeed(world().random().seed() ^ MUSIC_STREAM);
    startRoutine(playSoundtracks());
}

engine::Routine SoundtrackController::playSoundtracks() {
    co_await engine::nextFixedStep();
    while (true) {
        playNextWhenSilent();
        // Real time: the music goes on while a game is paused (time scale 0).
        const double until = world().unscaledTime() + CHECK_INTERVAL;
        while (world().unscaledTime() < until) co_await engine::nextFrame();
    }
}

void SoundtrackController::voice(
    const std::vector<std::shared_ptr<const engine::AudioClip>>& heard) {
    for (const auto& clip : heard) {
        for (auto& track : soundtracks) {
            if (track == nullptr || clip == nullptr || track->name != clip->name) continue;
            if (audioSource != nullptr && audioSource->clip() == track) {
                const bool playing = audioSource->isPlaying();
                const bool paused = audioSource->isPaused();
                const double at = audioSource->time();
                // The new clip is started first and then moved to the old position: a track at
                // 12.5 s goes on at 12.5 s. A paused one takes the same path and is paused again
                // last.
                audioSource->setClip(clip);
                if (playing || paused) {
                    audioSource->play();
                    audioSource->setTime(at);
                }
                if (paused) audioSource->pause();
            }
            // Replaced last, because the test for the current track compares the source's clip
            // with this old pointer.
            track = clip;
        }
    }
}

void SoundtrackController::playNextWhenSilent() {
    if (!engine::wired(audioSource, "SoundtrackController.audioSource") || soundtracks.empty() ||
        audioSource->isPlaying()) {
        return;
    }
    // Without a loaded game the source keeps the volume it has.
    if (progress::GameData::loadedGame != nullptr) {
        audioSource->setVolume(progress::GameData::loadedGame->audioVolume);
    }
    const int count = static_cast<int>(soundtracks.size());
    audioSource->setClip(soundtracks[static_cast<size_t>(random_.range(0, count))]);
    audioSource->play();
}

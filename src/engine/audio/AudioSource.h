#pragma once
// A sound player on a scene object: one clip at a time, played once or in a loop, at a volume.
// The AudioSystem advances the playback position each frame by scaled time, so a paused game
// (time scale 0) holds every sound where it is; a source with ignoreTimeScale (the menu music)
// follows real time instead. The frontend mixes the samples of what is audible.
//
// States: stopped (position 0), playing, paused (position kept). A disabled source, or one on
// an inactive object, is stopped and cannot play; enabling it again plays its clip from the
// start when playOnAwake is set. Volume groups are simply the sources under an object: set the
// volume of each.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentT<AudioSource> {
  public:
    // --- Fields ---
    bool loop = false;             // start over at the clip's end instead of stopping
    bool playOnAwake = false;      // play the clip each time the source becomes enabled
    bool ignoreTimeScale = false;  // advance by real time, also while the game is paused

    // --- Clip and volume ---
    // A different clip stops the source and rewinds it; the same clip changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]

    // --- Playback ---
    // Resumes a paused source; otherwise starts the clip from its beginning (also when it is
    // already playing). Ignored without a clip, and logged while the source is disabled or
    // its object inactive.
    void play();
    void pause();    // a playing source holds its position; otherwise nothing happens
    void unPause();  // a paused source plays on from its position
    void stop();     // not playing, not paused, position 0
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Playback position in seconds, in [0, clip length].
    double time() const { return time_; }
    // Starts fetching what advancing reads into the cache, for a loop that advances it soon.
    void prefetch() const {
        __builtin_prefetch(&clip_);
        __builtin_prefetch(&playing_);
    }
    void setTime(double seconds);
    // Counts the starts from the beginning, so a mixer can tell a restart from playing on.
    uint32_t playSerial() const { return playSerial_; }

    // --- Hooks ---
    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    void advance(double dt);
    void setPlaying(bool playing);  // and tells the system, which steps only playing sources

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    double time_ = 0.0;
    uint32_t playSerial_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    size_t slot_ = static_cast<size_t>(-1);  // place in the AudioSystem's list
    AudioSystem* system_ = nullptr;          // the system it is registered with
};

}  // namespace engine

#pragma once
// The audio model of a world: advances every playing AudioSource once a frame, after the
// animation, and tells the frontend's mixer what is audible. Sources register themselves when
// enabled.
//
// A playing source advances by the frame's scaled time (unscaled with ignoreTimeScale). At the
// clip's end a looping source wraps around and plays on; any other stops and rewinds to 0, so a
// routine waiting while isPlaying() sees the stop in the frame after the clip's end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

// What the mixer plays for one source this frame.
struct AudibleSound {
    const AudioSource* source = nullptr;  // identity of the voice; valid until the next frame
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // seconds into the clip
    float volume = 1.0f;    // [0, 1]
    bool loop = false;
    uint32_t playSerial = 0;  // changes when the source starts its clip again from the beginning
};

class AudioSystem : public EngineSystem {
  public:
    static constexpr int ORDER = 400;

    explicit AudioSystem(World& world) : world_(world) {}

    void frameStep(double dt) override;

    // Fills `out` (cleared first) with the playing sources whose time runs now, in the order
    // they were enabled: sources held by a time scale of 0 are left out.
    void audibleSources(std::vector<AudibleSound>& out) const;
    // Sources currently registered (enabled and on an active object).
    size_t sourceCount() const { return count_; }

  private:
    friend class AudioSource;
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void compact();

    World& world_;
    std::vector<AudioSource*> sources_;  // null where one left; compacted after each frame
    // By place: whether that source plays (most of a crowd's are silent, and looking at them
    // all would read every one).
    std::vector<uint8_t> playing_;
    size_t count_ = 0;
    bool holes_ = false;
};

}  // namespace engine

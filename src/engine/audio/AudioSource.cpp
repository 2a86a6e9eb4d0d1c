#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Positions this close to the clip's end count as the end, so that a clip as long as a whole
// number of frames ends in its last frame despite rounding.
constexpr double END_TOLERANCE = 1e-9;
}  // namespace

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::write("AudioSource - cannot play a disabled source: " + gameObject().name());
        return;
    }
    // Also registers a source played from an earlier component's awake, before its onEnable.
    world().system<AudioSystem>().add(*this);
    if (paused_) {
        unPause();
        return;
    }
    time_ = 0.0;
    setPlaying(true);
    ++playSerial_;
}

void AudioSource::pause() {
    if (!playing_) return;
    setPlaying(false);
    paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    setPlaying(true);
}

void AudioSource::stop() {
    setPlaying(false);
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::setPlaying(bool playing) {
    playing_ = playing;
    if (system_ != nullptr) system_->playing_[slot_] = playing ? 1 : 0;
}

void AudioSource::setTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, clip_ ? clip_->length : 0.0);
}

void AudioSource::onEnable() {
    world().system<AudioSystem>().add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    if (AudioSystem* audio = world().findSystem<AudioSystem>()) audio->remove(*this);
    stop();
}

void AudioSource::advance(double dt) {
    if (!playing_) return;
    const double length = clip_->length;
    time_ += dt;
    if (time_ < length - END_TOLERANCE) return;
    if (loop && length > 0.0) {
        time_ = std::fmod(time_, length);
        if (time_ >= length - END_TOLERANCE) time_ = 0.0;
    } else {
        stop();
    }
}

}  // namespace engine

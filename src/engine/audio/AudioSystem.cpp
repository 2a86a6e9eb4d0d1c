/*
 * Keeps a list of registered sources beside a byte per place that tells whether the source there
 * plays, and steps the playing ones once a frame. A source remembers its slot and updates its own
 * byte through it when it starts or stops. Leaving makes a hole instead of shifting the list, and
 * holes close after the loop, so slots hold still while it runs.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
// Sources ahead whose records the frame's loop fetches early.
constexpr size_t PREFETCH_AHEAD = 4;
}  // namespace

void AudioSystem::add(AudioSource& source) {
    // The slot may be stale, so the place must also point back to this source; the initial slot of
    // -1 is the largest size_t and fails the bound.
    if (source.slot_ < sources_.size() && sources_[source.slot_] == &source) return;
    source.slot_ = sources_.size();
    source.system_ = this;
    sources_.push_back(&source);
    playing_.push_back(source.playing_ ? 1 : 0);
    ++count_;
}

void AudioSystem::remove(AudioSource& source) {
    if (source.slot_ >= sources_.size() || sources_[source.slot_] != &source) return;
    sources_[source.slot_] = nullptr;
    playing_[source.slot_] = 0;
    source.slot_ = static_cast<size_t>(-1);
    // Cleared so that the stop() that follows in AudioSource::onDisable does not write to playing_
    // through a slot of -1.
    source.system_ = nullptr;
    holes_ = true;
    --count_;
}

void AudioSystem::frameStep(double dt) {
    const double realDt = world_.unscaledDeltaTime();
    // On every thread: a source's playback changes only its own state and its own place in
    // playing_.
    const auto advance = [this, dt, realDt](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            // Sources lie apart in memory: a playing one a few on is fetched meanwhile.
            if (i + PREFETCH_AHEAD < end && playing_[i + PREFETCH_AHEAD]) {
                sources_[i + PREFETCH_AHEAD]->prefetch();
            }
            // This also skips holes, where the pointer is null and the byte is 0.
            if (!playing_[i]) continue;
            AudioSource* source = sources_[i];
            source->advance(source->ignoreTimeScale ? realDt : dt);
        }
    };
    world_.share(sources_.size(), advance);
    if (holes_) compact();
}

void AudioSystem::audibleSources(std::vector<AudibleSound>& out) const {
    out.clear();
    const bool timeRuns = world_.timeScale() > 0.0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (!playing_[i]) continue;
        const AudioSource* source = sources_[i];
        if (!timeRuns && !source->ignoreTimeScale) continue;
        out.push_back({source, source->clip(), source->time(), source->volume(), source->loop,
                       source->playSerial()});
    }
}

// Slides the remaining sources forward in order: A, hole, B becomes A, B, and B's slot goes from 2
// to 1.
void AudioSystem::compact() {
    size_t kept = 0;
    for (AudioSource* source : sources_) {
        if (source == nullptr) continue;
        playing_[kept] = source->playing_ ? 1 : 0;
        source->slot_ = kept;
        sources_[kept++] = source;
    }
    sources_.resize(kept);
    playing_.resize(kept);
    holes_ = false;
}

}  // namespace engine

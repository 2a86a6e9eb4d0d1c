#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::add(AudioSource& source) {
    if (source.slot_ < sources_.size() && sources_[source.slot_] == &source) return;
    source.slot_ = sources_.size();
    sources_.push_back(&source);
    ++count_;
}

void AudioSystem::remove(AudioSource& source) {
    if (source.slot_ >= sources_.size() || sources_[source.slot_] != &source) return;
    sources_[source.slot_] = nullptr;
    source.slot_ = static_cast<size_t>(-1);
    holes_ = true;
    --count_;
}

void AudioSystem::frameStep(double dt) {
    const double realDt = world_.unscaledDeltaTime();
    for (AudioSource* source : sources_) {
        if (source != nullptr) source->advance(source->ignoreTimeScale ? realDt : dt);
    }
    if (holes_) compact();
}

void AudioSystem::audibleSources(std::vector<AudibleSound>& out) const {
    out.clear();
    const bool timeRuns = world_.timeScale() > 0.0;
    for (const AudioSource* source : sources_) {
        if (source == nullptr || !source->isPlaying()) continue;
        if (!timeRuns && !source->ignoreTimeScale) continue;
        out.push_back({source, source->clip(), source->time(), source->volume(), source->loop,
                       source->playSerial()});
    }
}

void AudioSystem::compact() {
    size_t kept = 0;
    for (AudioSource* source : sources_) {
        if (source == nullptr) continue;
        source->slot_ = kept;
        sources_[kept++] = source;
    }
    sources_.resize(kept);
    holes_ = false;
}

}  // namespace engine

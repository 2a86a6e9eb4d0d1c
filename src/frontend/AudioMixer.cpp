/*
 * Plays the engine's audible sounds through an SDL device, with work split between two threads. On
 * the caller's thread, update collects the sounds, keeps the loudest and lets follow rebuild the
 * voice list. On the device's thread, callback clears the buffer and mix adds the voices into it,
 * moving each one's position and gain on. The voices and mixVolume_ are used by both, so update
 * changes them only while it holds the device lock.
 */
#include "frontend/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace frontend {

namespace {

constexpr double DRIFT_SECONDS = 0.15;  // further apart than this, the mixer jumps to the engine
constexpr float GAIN_STEP = 1.0f / 256.0f;  // per frame: about 6 ms from silent to full

double wrapped(double t, double length) {
    if (length <= 0.0) return 0.0;
    t = std::fmod(t, length);
    // fmod keeps the sign of t, so a negative time is moved up by one length: -0.5 in a 2 second
    // clip becomes 1.5.
    return t < 0.0 ? t + length : t;
}

}  // namespace

AudioMixer::AudioMixer() {
    // SDL's audio must be initialized before the mixer is built; otherwise device_ stays 0 and
    // update does nothing.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::callback;
    want.userdata = this;
    // The device may choose another frequency than 44100, so mix is given the rate from spec_, not
    // from want.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        engine::Log::write(std::string("Audio - no sound device: ") + SDL_GetError());
        return;
    }
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioMixer::~AudioMixer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void AudioMixer::update(engine::World& world) {
    if (device_ == 0) return;
    auto* audio = world.findSystem<engine::AudioSystem>();
    audible_.clear();
    if (audio != nullptr) audio->audibleSources(audible_);
    // The loudest first; the quiet rest is left out when there are too many.
    std::stable_sort(audible_.begin(), audible_.end(),
                     [](const auto& a, const auto& b) { return a.volume > b.volume; });
    if (audible_.size() > static_cast<size_t>(MAX_VOICES)) audible_.resize(MAX_VOICES);
    SDL_LockAudioDevice(device_);
    follow(voices_, audible_);
    mixVolume_ = std::clamp(masterVolume, 0.0f, 1.0f);
    SDL_UnlockAudioDevice(device_);
}

void AudioMixer::follow(std::vector<Voice>& voices,
                        const std::vector<engine::AudibleSound>& audible) {
    // The list is built anew, so a voice whose sound is no longer audible drops out. A matching
    // voice keeps its position and gain; a new one starts at gain 0 and fades in.
    std::vector<Voice> next;
    next.reserve(audible.size());
    for (const engine::AudibleSound& sound : audible) {
        if (!sound.clip || sound.clip->samples.empty() || sound.clip->length <= 0.0) continue;
        Voice voice;
        const auto same = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) {
            return v.source == sound.source && v.serial == sound.playSerial && v.clip == sound.clip;
        });
        if (same != voices.end()) {
            voice = *same;
            const double length = sound.clip->length;
            double apart = std::abs(voice.position - sound.position);
            // Around a loop the shorter way counts: in a 2 second clip, 1.95 and 0.05 are 1.9
            // apart directly but 0.1 across the seam, so there is no jump.
            if (sound.loop) apart = std::min(apart, length - apart);
            if (apart > DRIFT_SECONDS) voice.position = sound.position;
            if (voice.finished && !sound.loop) continue;
        } else {
            voice.source = sound.source;
            voice.serial = sound.playSerial;
            voice.clip = sound.clip;
            voice.position = sound.position;
        }
        voice.volume = std::clamp(sound.volume, 0.0f, 1.0f);
        voice.loop = sound.loop;
        voice.finished = false;
        next.push_back(std::move(voice));
    }
    voices.swap(next);
}

void AudioMixer::mix(std::vector<Voice>& voices, float* out, int frames, int rate, float master) {
    if (rate <= 0) return;
    const double step = 1.0 / rate;
    for (Voice& voice : voices) {
        const engine::AudioClip& clip = *voice.clip;
        const auto count = static_cast<double>(clip.samples.size());
        for (int i = 0; i < frames && !voice.finished; ++i) {
            if (voice.position >= clip.length) {
                if (!voice.loop) {
                    voice.finished = true;
                    break;
                }
                voice.position = wrapped(voice.position, clip.length);
            }
            // Linear interpolation between the clip's samples.
            const double at = voice.position * clip.sampleRate;
            const auto index = static_cast<size_t>(at);
            const auto frac = static_cast<float>(at - static_cast<double>(index));
            // A position of 0.0001 s at 22050 Hz gives 2.205, so samples 2 and 3 are blended with
            // weight 0.205. The index is held to the last sample in case the length reaches past
            // it. After the last sample a loop blends into its first one, a single play into
            // silence.
            const float a = clip.samples[std::min(index, clip.samples.size() - 1)];
            const double nextIndex = static_cast<double>(index + 1);
            const float b =
                nextIndex < count ? clip.samples[index + 1] : (voice.loop ? clip.samples[0] : 0.0f);
            if (voice.gain < voice.volume)
                voice.gain = std::min(voice.volume, voice.gain + GAIN_STEP);
            if (voice.gain > voice.volume)
                voice.gain = std::max(voice.volume, voice.gain - GAIN_STEP);
            const float sample = (a + (b - a) * frac) * voice.gain * master;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            voice.position += step;
        }
    }
    // Soft limiting keeps a crowd of voices from clipping harshly.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::tanh(out[i]);
}

void AudioMixer::callback(void* self, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * 2);
    // mix adds to what is in the buffer, so it must start as silence.
    std::memset(stream, 0, static_cast<size_t>(bytes));
    mix(mixer->voices_, out, frames, mixer->spec_.freq, mixer->mixVolume_);
}

}  // namespace frontend

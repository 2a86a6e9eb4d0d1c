// The mixer that plays the engine's sources.
#include <gtest/gtest.h>

#include <cmath>

#include "art/ProceduralSounds.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "frontend/AudioMixer.h"

using frontend::AudioMixer;
namespace sounds = art::sounds;

namespace {

engine::AudibleSound audible(const void* source, std::shared_ptr<const engine::AudioClip> clip,
                             double position, float volume, bool loop, uint32_t serial = 1) {
    engine::AudibleSound s;
    s.source = static_cast<const engine::AudioSource*>(source);
    s.clip = std::move(clip);
    s.position = position;
    s.volume = volume;
    s.loop = loop;
    s.playSerial = serial;
    return s;
}

}  // namespace

TEST(AudioMixer, FollowsTheEnginesSourcesAndPlaysOnSmoothly) {
    // A clip of one second counting up, so the mixed value tells the position.
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 200.0f;
    const auto clip = engine::AudioClip::fromSamples("ramp", 100, ramp);
    int a = 0, b = 0;
    std::vector<AudioMixer::Voice> voices;

    AudioMixer::follow(voices,
                       {audible(&a, clip, 0.5, 1.0f, false), audible(&b, clip, 0.0, 0.5f, true)});
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_DOUBLE_EQ(voices[0].position, 0.5);
    voices[0].position = 0.6;  // the mixer played on
    AudioMixer::follow(voices, {audible(&a, clip, 0.55, 1.0f, false)});
    ASSERT_EQ(voices.size(), 1u);  // the other one is no longer audible: silent at once
    EXPECT_DOUBLE_EQ(voices[0].position, 0.6);  // close enough: no jump
    AudioMixer::follow(voices, {audible(&a, clip, 0.1, 1.0f, false)});
    EXPECT_DOUBLE_EQ(voices[0].position, 0.1);  // a seek
    AudioMixer::follow(voices, {audible(&a, clip, 0.12, 1.0f, false, 2)});
    EXPECT_DOUBLE_EQ(voices[0].position, 0.12);  // a restart is a new voice
    EXPECT_FLOAT_EQ(voices[0].gain, 0.0f);

    // Mixing advances by real time at the device rate and ends a clip that does not loop.
    voices[0].gain = 1.0f;
    std::vector<float> out(2 * 50, 0.0f);
    AudioMixer::mix(voices, out.data(), 50, 50, 1.0f);
    EXPECT_NEAR(voices[0].position, 1.0, 1e-9);
    EXPECT_NEAR(out[0], std::tanh(12.0f / 200.0f), 1e-4);
    EXPECT_FLOAT_EQ(out[0], out[1]);
    std::fill(out.begin(), out.end(), 0.0f);
    AudioMixer::mix(voices, out.data(), 50, 50, 1.0f);
    EXPECT_TRUE(voices[0].finished);
    EXPECT_FLOAT_EQ(out[10], 0.0f);
    AudioMixer::follow(voices, {audible(&a, clip, 0.99, 1.0f, false, 2)});
    EXPECT_TRUE(voices.empty());

    // A loop wraps around.
    AudioMixer::follow(voices, {audible(&b, clip, 0.9, 1.0f, true)});
    voices[0].gain = 1.0f;
    AudioMixer::mix(voices, out.data(), 20, 100, 1.0f);
    EXPECT_NEAR(voices[0].position, 0.1, 1e-9);
    EXPECT_FALSE(voices[0].finished);
}

TEST(AudioMixer, PausedGameIsSilent) {
    engine::World world;
    auto* source = world.createObject("music")->addComponent<engine::AudioSource>();
    source->setClip(sounds::clip(sounds::MENU_MUSIC));
    source->loop = true;
    source->play();
    world.step(0.02);
    std::vector<engine::AudibleSound> audible;
    world.system<engine::AudioSystem>().audibleSources(audible);
    std::vector<AudioMixer::Voice> voices;
    AudioMixer::follow(voices, audible);
    EXPECT_EQ(voices.size(), 1u);
    world.setTimeScale(0.0);
    world.step(0.02);
    world.system<engine::AudioSystem>().audibleSources(audible);
    AudioMixer::follow(voices, audible);
    EXPECT_TRUE(voices.empty());
}

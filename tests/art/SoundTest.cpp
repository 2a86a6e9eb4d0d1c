// The synthesized sounds: every name is a clip that is heard, made once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "art/ProceduralSounds.h"
#include "art/Soundtracks.h"

namespace sounds = art::sounds;

TEST(ProceduralSounds, EveryNameIsAHeardClipMadeOnce) {
    EXPECT_GE(sounds::names().size(), 21u);
    for (const std::string_view name : sounds::names()) {
        const auto clip = sounds::clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, sounds::SAMPLE_RATE);
        EXPECT_GT(clip->length, 0.04) << name;
        float peak = 0.0f;
        for (const float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_EQ(sounds::clip(name), clip);
    }
    // A reload lasts its clip plus the weapon's reload time minus 2 s: the clip is 2 s.
    EXPECT_DOUBLE_EQ(sounds::clip(sounds::RELOAD)->length, 2.0);
    EXPECT_GE(sounds::clip(sounds::GAME_MUSIC)->length, 10.0);
    EXPECT_EQ(sounds::clip("noSuchSound"), nullptr);
}

TEST(Soundtracks, FourDistinctHeardTracksOfOneToThreeMinutes) {
    namespace music = art::music;
    ASSERT_EQ(music::names().size(), 4u);
    std::set<std::string> names;
    std::set<double> lengths;
    const auto timings = music::all();
    ASSERT_EQ(timings.size(), music::names().size());
    for (size_t t = 0; t < timings.size(); ++t) {
        const auto clip = music::clip(music::names()[t]);
        ASSERT_NE(clip, nullptr);
        names.insert(clip->name);
        lengths.insert(clip->length);
        EXPECT_GE(clip->length, 60.0) << clip->name;
        EXPECT_LE(clip->length, 180.0) << clip->name;
        // The silent timing the scene holds lasts exactly as long as the heard track, so a run
        // with sound draws its tracks at the same moments as one without.
        ASSERT_NE(timings[t], nullptr);
        EXPECT_EQ(timings[t]->name, clip->name);
        EXPECT_TRUE(timings[t]->samples.empty()) << clip->name;
        EXPECT_DOUBLE_EQ(timings[t]->length, clip->length) << clip->name;
        // Heard throughout: no stretch of ten seconds is silent, and nothing clips.
        const size_t window = static_cast<size_t>(10 * clip->sampleRate);
        for (size_t from = 0; from + window <= clip->samples.size(); from += window) {
            float peak = 0.0f;
            for (size_t i = from; i < from + window; ++i) {
                ASSERT_TRUE(std::isfinite(clip->samples[i])) << clip->name;
                peak = std::max(peak, std::abs(clip->samples[i]));
            }
            EXPECT_GT(peak, 0.05f) << clip->name << " is silent after " << from / clip->sampleRate
                                   << " s";
            EXPECT_LE(peak, 1.0f) << clip->name;
        }
        EXPECT_EQ(music::clip(clip->name), clip) << "made once";
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(lengths.size(), 4u);
    EXPECT_EQ(music::clip("noSuchTrack"), nullptr);
}

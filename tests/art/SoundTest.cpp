// The synthesized sounds: every name is a clip that is heard, made once.
#include <gtest/gtest.h>

#include <cmath>

#include "art/ProceduralSounds.h"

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

// The random generator's ranges and the locale-aware number texts.
#include <gtest/gtest.h>

#include <set>

#include "engine/NumberFormat.h"
#include "engine/Random.h"

using namespace engine;

// Checks the random generator by drawing many numbers from fixed seeds, so each run sees the same
// sequence, and the number texts by comparing them with exact strings for several locales. The
// argument types choose the kind of range: floats may reach the upper end, integers stop before
// it, so range(2, 5) gives 2, 3 or 4.
TEST(Random, FloatRangesIncludeBothEndsAndIntegerRangesExcludeTheUpper) {
    Random random(3);
    std::set<int> ints;
    for (int i = 0; i < 200000; ++i) {
        const float f = random.range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        ints.insert(random.range(2, 5));
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(random.range(4, 4), 4) << "an empty integer range gives its lower end";
    EXPECT_EQ(random.range(1.5f, 1.5f), 1.5f);
}

TEST(Random, TheFloatMappingReachesBothEnds) {
    // The mapping divides a 24-bit draw by 2^24 - 1: draw 0 gives min, the largest draw max.
    Random random(11);
    float lowest = 1.0f, highest = 0.0f;
    // Up to 2^26 draws, four times the 2^24 possible values, so that both extreme ones turn up;
    // the loop stops once they have.
    for (int i = 0; i < 1 << 26; ++i) {
        const float f = random.value();
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        if (lowest == 0.0f && highest == 1.0f) break;
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
}

TEST(NumberFormat, GroupsDigitsByTheLocale) {
    struct Case {
        const char* locale;
        int64_t value;
        const char* text;
    };
    // An unknown locale groups as English does, and French separates with a narrow no-break space.
    const Case cases[] = {
        {"en-US", 1234567, "1,234,567"}, {"en_GB.UTF-8", 999, "999"},
        {"en", 1000, "1,000"},           {"de-DE", 1234567, "1.234.567"},
        {"fr-FR", 12345, "12\u202f345"}, {"xx-unknown", 1234, "1,234"},
        {"en", -1234, "-1,234"},         {"en", 0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::forLocale(c.locale).grouped(c.value), c.text) << c.locale;
    }
}

TEST(NumberFormat, WritesPercentagesWithTheLocalePattern) {
    EXPECT_EQ(NumberFormat::forLocale("en-US").percent(0.5), "50%");
    EXPECT_EQ(NumberFormat::forLocale("de-DE").percent(0.5), "50\u00a0%");
    EXPECT_EQ(NumberFormat::forLocale("tr-TR").percent(0.25), "%25");
    // 12.345 is rounded up to 12.35 at two decimals.
    EXPECT_EQ(NumberFormat::forLocale("en-US").percent(0.12345, 2), "12.35%");
    EXPECT_EQ(NumberFormat::forLocale("de-DE").percent(0.12345, 2), "12,35\u00a0%");
    EXPECT_EQ(NumberFormat::forLocale("en-US").percent(1.0), "100%");
}

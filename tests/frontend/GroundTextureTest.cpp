// The ground's texture with its unevenness baked in: GROUND_TILES tiles on a side, each the
// tile's own colours shaded by its green channel read as many times larger, scaled so that
// nothing clips.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/GroundTexture.h"

using engine::TextureData;
using frontend::bakeGround;

namespace {

TextureData tile(int size, uint8_t red, uint8_t green) {
    TextureData t;
    t.width = t.height = size;
    for (int i = 0; i < size * size; ++i)
        t.rgba.insert(t.rgba.end(), {red, green, 40, 255});
    return t;
}

uint8_t at(const TextureData& t, int x, int y, int channel) {
    return t.rgba[static_cast<size_t>((y * t.width + x) * 4 + channel)];
}

}  // namespace

TEST(GroundTexture, ShadesByTheGreenChannelWithoutClipping) {
    const struct { uint8_t red, green; } cases[] = {{200, 0}, {200, 128}, {255, 255}, {10, 255}};
    for (const auto& c : cases) {
        const TextureData baked = bakeGround(tile(4, c.red, c.green));
        ASSERT_EQ(baked.width, 4 * frontend::GROUND_TILES);
        ASSERT_EQ(baked.height, 4 * frontend::GROUND_TILES);
        const float shade =
            (0.7f + 0.6f * static_cast<float>(c.green) / 255.0f) / frontend::GROUND_BRIGHTEST;
        for (const int x : {0, 17, baked.width - 1}) {
            EXPECT_NEAR(at(baked, x, 5, 0), std::round(c.red * shade), 1.0) << int{c.green};
            EXPECT_EQ(at(baked, x, 5, 3), 255);
        }
    }
}

TEST(GroundTexture, RepeatsTheTileUnderAnEvenShade) {
    // Red tells the texels of the tile apart; green is even, so every tile is shaded alike.
    TextureData t = tile(8, 0, 100);
    for (int i = 0; i < 64; ++i)
        t.rgba[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(i * 3);
    const TextureData baked = bakeGround(t);
    for (const auto& [x, y] : {std::pair{3, 5}, std::pair{0, 7}, std::pair{6, 1}}) {
        EXPECT_EQ(at(baked, x + 8, y, 0), at(baked, x, y, 0));
        EXPECT_EQ(at(baked, x, y + 8 * (frontend::GROUND_TILES - 1), 0), at(baked, x, y, 0));
        EXPECT_GT(at(baked, x + 1, y, 0), at(baked, x, y, 0)) << x << "," << y;
    }
}

TEST(GroundTexture, ABrokenTileBakesNothing) {
    TextureData t = tile(4, 1, 1);
    t.rgba.resize(10);
    EXPECT_EQ(bakeGround(t).width, 0);
    EXPECT_EQ(bakeGround(TextureData{}).width, 0);
}

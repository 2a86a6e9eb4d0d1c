// The smaller levels of a texture, made on the CPU.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/gl/Mipmaps.h"

using frontend::halfLevel;

namespace {
// A picture whose every channel of pixel (x, y) is `value(x, y)`.
std::vector<uint8_t> picture(int w, int h, int (*value)(int x, int y)) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c)
                rgba.push_back(static_cast<uint8_t>(value(x, y)));
        }
    }
    return rgba;
}
}  // namespace

TEST(Mipmaps, EachPixelAveragesTheTwoByTwoItCovers) {
    // Columns 0, 100 and rows 0, 150 average to 125; the channels stay apart.
    std::vector<uint8_t> rgba = picture(4, 2, [](int x, int y) { return x % 2 * 100 + y * 150; });
    rgba[3] = 255;  // alpha of the first pixel alone
    const std::vector<uint8_t> half = halfLevel(rgba, 4, 2);
    ASSERT_EQ(half.size(), 2u * 1u * 4u);
    EXPECT_EQ(half[0], 125);
    EXPECT_EQ(half[3], 189);  // (255 + 100 + 150 + 250) / 4, rounded
    EXPECT_EQ(half[4], 125);
}

TEST(Mipmaps, OddAndThinSidesStayInsideThePicture) {
    const struct {
        int w, h, halfW, halfH;
    } cases[] = {{5, 3, 2, 1}, {1, 8, 1, 4}, {7, 1, 3, 1}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> rgba = picture(c.w, c.h, [](int, int) { return 90; });
        const std::vector<uint8_t> half = halfLevel(rgba, c.w, c.h);
        ASSERT_EQ(half.size(), static_cast<size_t>(c.halfW * c.halfH * 4)) << c.w << "x" << c.h;
        for (const uint8_t v : half)
            EXPECT_EQ(v, 90) << c.w << "x" << c.h;
    }
}

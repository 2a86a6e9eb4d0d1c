// The game's icon at the sizes a desktop shows: the planet, the crosshair and the spider must
// all be there, on a transparent background, at 16 pixels as at 512.
#include <gtest/gtest.h>

#include "icons/IconPainter.h"

namespace {

struct Pixel {
    int r, g, b, a;
};

// Pixels are four bytes each, stored row after row: in an icon 16 wide, (1, 2) starts at byte (2 *
// 16 + 1) * 4 = 132. The index is not checked, so callers must stay inside the icon.
Pixel at(const engine::TextureData& icon, int x, int y) {
    const size_t i = static_cast<size_t>(y * icon.width + x) * 4;
    return {icon.rgba[i], icon.rgba[i + 1], icon.rgba[i + 2], icon.rgba[i + 3]};
}

}  // namespace

TEST(Icon, ShowsPlanetCrosshairAndSpiderAtEverySize) {
    for (const int size : {16, 32, 48, 512}) {
        SCOPED_TRACE(size);
        const engine::TextureData icon = icons::paintIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // Asserted rather than expected, because at() below reads by index and a short buffer
        // would be read past its end.
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size * size * 4));
        for (const auto& [x, y] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(icon, x, y).a, 0) << "corner " << x << "," << y;

        int red = 0, dark = 0, opaqueInside = 0, inside = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Pixel p = at(icon, x, y);
                // Measures from the pixel's centre to the icon's centre as a share of the side, so
                // one radius fits every size: at 16, x = 0 gives 0.5 / 16 - 0.5 = -0.469.
                const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
                if (dx * dx + dy * dy < 0.3f * 0.3f) {  // well inside the planet
                    ++inside;
                    opaqueInside += p.a == 255;
                    dark += p.r + p.g + p.b < 150;
                }
                red += p.a > 200 && p.r > 200 && p.g < 110 && p.b < 110;
            }
        }
        EXPECT_EQ(opaqueInside, inside) << "the planet has holes";
        // The bounds are shares of the counted disc, so they hold at each size.
        EXPECT_GT(dark, inside / 8) << "no spider on the planet";
        EXPECT_LT(dark, inside * 3 / 4) << "the spider hides the planet";
        EXPECT_GT(red, size) << "no crosshair";
    }
}

// The painted pictures kept between runs: what is packed unpacks the same, and a file of another
// build, a damaged, cut or lengthened one installs nothing, so that the pictures are painted again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/render/RenderResources.h"
#include "frontend/TextureCache.h"

namespace pictures = frontend::pictures;

namespace {

// Packs two small textures out of one world's resources and unpacks them into another's, directly
// and through a file, then hands over spoiled data and expects false with no texture installed.
// The stamp given to pack() has to be given again to load() or unpack(), and zero is refused even
// when both agree. Refusals are tried on resources that never received a good pack, so leftovers
// cannot blur the result.
constexpr uint64_t STAMP = 0x1234567890abcdefull;

engine::TextureData picture(int width, int height, uint8_t seed, bool repeat) {
    engine::TextureData t;
    t.width = width;
    t.height = height;
    t.repeat = repeat;
    // The cast wraps at 256, and as 7 is odd no value returns within 256 bytes. The 8 by 8 picture
    // thus holds each byte value once, so a shifted or swapped byte shows; with seed 3, byte 37 is
    // 262 - 256 = 6.
    for (int i = 0; i < width * height * 4; ++i)
        t.rgba.push_back(static_cast<uint8_t>(seed + i * 7));
    return t;
}

void expectSame(const engine::TextureData& a, const engine::TextureData& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.repeat, b.repeat);
    EXPECT_EQ(a.rgba, b.rgba);
}

class PictureStore : public ::testing::Test {
  protected:
    engine::World painted{1};
    engine::World fresh{1};
    // These references point into the worlds, which must therefore be declared first.
    engine::RenderResources& from = painted.system<engine::RenderResources>();
    engine::RenderResources& to = fresh.system<engine::RenderResources>();

    void SetUp() override {
        // The two differ in shape and in repeat, so swapped sides or a lost flag would be noticed.
        from.setTexture("groundRock", picture(8, 8, 3, true));
        from.setTexture("iconCoin", picture(5, 3, 90, false));
    }
};

}  // namespace

TEST_F(PictureStore, WhatIsPackedUnpacksTheSameThroughTheFile) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zerathon-pictures-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so pattern is the directory's path from here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The cache folder does not exist yet; save() has to make it.
    const std::filesystem::path file = std::filesystem::path(pattern) / "cache" / "pictures.bin";

    ASSERT_TRUE(pictures::save(file, pictures::pack(STAMP, from)));
    ASSERT_TRUE(pictures::load(file, STAMP, to));
    ASSERT_EQ(to.textureNames(), from.textureNames());
    for (const std::string& name : from.textureNames())
        expectSame(*to.texture(name), *from.texture(name));

    // Another build's file is not used; a missing one neither.
    engine::World other{1};
    auto& empty = other.system<engine::RenderResources>();
    EXPECT_FALSE(pictures::load(file, STAMP + 2, empty));
    EXPECT_FALSE(pictures::load(file.parent_path() / "none.bin", STAMP, empty));
    EXPECT_TRUE(empty.textureNames().empty());
    std::filesystem::remove_all(pattern);
}

TEST_F(PictureStore, ADamagedCutOrLengthenedFileInstallsNothing) {
    const std::vector<uint8_t> good = pictures::pack(STAMP, from);
    // The untouched bytes must be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(pictures::unpack(good, STAMP, to));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (const size_t at : {size_t{0}, size_t{9}, good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> flipped = good;
        // Flipping a bit always changes the byte, whatever it held.
        flipped[at] ^= 0x20;
        cases.push_back({"a byte changed", flipped});
    }
    cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.end() - 5)});
    cases.push_back({"cut to the header", std::vector<uint8_t>(good.begin(), good.begin() + 12)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte more", longer});
    cases.push_back({"empty", {}});
    for (const Case& c : cases) {
        engine::World world{1};
        auto& resources = world.system<engine::RenderResources>();
        EXPECT_FALSE(pictures::unpack(c.bytes, STAMP, resources)) << c.what;
        EXPECT_TRUE(resources.textureNames().empty()) << c.what;
    }
    // A whole file whose checksum holds but whose pictures cannot be: refused all the same.
    const struct {
        const char* what;
        int width, height;
        size_t bytes;
    } impossible[] = {
        {"wider than any picture", 20000, 1, 80000},
        {"fewer pixels than its size", 4, 4, 10},
        {"no width", 0, 4, 0},
    };
    for (const auto& c : impossible) {
        engine::World sealed{1};
        auto& odd = sealed.system<engine::RenderResources>();
        engine::TextureData texture;
        texture.width = c.width;
        texture.height = c.height;
        // The wide picture has exactly the 20000 * 1 * 4 = 80000 bytes its size asks for, so only
        // its width can be at fault. The 4 by 4 one would need 64 and has 10.
        texture.rgba.assign(c.bytes, 7);
        odd.setTexture("odd", texture);
        // A good picture beside the odd one: it must not be installed either.
        odd.setTexture("fine", picture(2, 2, 1, true));
        engine::World world{1};
        auto& resources = world.system<engine::RenderResources>();
        EXPECT_FALSE(pictures::unpack(pictures::pack(STAMP, odd), STAMP, resources)) << c.what;
        EXPECT_TRUE(resources.textureNames().empty()) << c.what;
    }
    // Without a stamp (the executable could not be looked at) nothing is trusted.
    engine::World world{1};
    auto& resources = world.system<engine::RenderResources>();
    EXPECT_FALSE(pictures::unpack(pictures::pack(0, from), 0, resources));
}

TEST(PictureStoreStamp, IsTheSameForOneBuild) {
    const uint64_t stamp = pictures::buildStamp();
    // Zero is the stamp that unpack() refuses, so a build must not get it.
    EXPECT_NE(stamp, 0u);
    EXPECT_EQ(pictures::buildStamp(), stamp);
}

// Checks a screenshot of the game: a picture of the expected size that is neither blank nor
// one colour, with the ground covering much of it and many other colours on top (models,
// shadows, glows, texts). Exit code 0 when it passes; the reason on standard error otherwise.
#include <stb_image.h>

#include <cstdio>
#include <unordered_map>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "screenshot_check: cannot read %s\n", argv[1]);
        return 1;
    }
    // Colours quantised to 5 bits a channel, counted.
    std::unordered_map<unsigned, long> counts;
    const long total = static_cast<long>(width) * height;
    for (long i = 0; i < total; ++i) {
        const unsigned char* p = pixels + i * 3;
        ++counts[(p[0] >> 3u) << 10u | (p[1] >> 3u) << 5u | (p[2] >> 3u)];
    }
    stbi_image_free(pixels);
    long largest = 0;
    for (const auto& entry : counts)
        largest = entry.second > largest ? entry.second : largest;
    int failures = 0;
    const auto expect = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "screenshot_check: %s\n", what);
            ++failures;
        }
    };
    expect(width == 1280 && height == 720, "the picture is not 1280 x 720");
    expect(counts.size() >= 400, "fewer than 400 colours: blank, flat or untextured");
    expect(largest < total / 4, "one colour covers a quarter of the picture or more");
    std::printf("screenshot_check: %dx%d, %zu colours, the most common covers %.1f%%\n", width,
                height, counts.size(),
                100.0 * static_cast<double>(largest) / static_cast<double>(total));
    return failures == 0 ? 0 : 1;
}

/*
 * Finds the name and picture of the user running the process. The system's user database gives the
 * names and the home directory; the picture comes from an image file in that home, or is drawn
 * when the file gives none. Drawing hashes the name into a disc colour, fills the disc pixel by
 * pixel and stamps the initials over it as scaled rectangles. Nothing is cached, so each request
 * for a picture does the work again.
 */
#include "platform/services/LocalAccount.h"

#include <pwd.h>
#include <stb_easy_font.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/services/AtomicFile.h"

namespace platform::services {

LocalAccount LocalAccount::current() {
    LocalAccount account;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // The call returns 0 with a null result when the user has no entry, so both are checked. The
    // strings in entry point into buffer and must be copied out before it goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        account.login = found->pw_name ? found->pw_name : "";
        const std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        // "Full Name,Room 4" gives "Full Name"; without a comma the whole field is kept.
        account.fullName = gecos.substr(0, gecos.find(','));
        account.home = found->pw_dir ? found->pw_dir : "";
    }
    if (account.login.empty()) account.login = "player";
    return account;
}

std::string LocalAccount::displayName() const {
    return fullName.empty() ? login : fullName;
}

Picture LocalAccount::picture() const {
    // With an empty home the path would be a relative ".face", looked up in the working directory.
    if (!home.empty()) {
        if (std::optional<Picture> face = readFaceImage(home / ".face")) return std::move(*face);
    }
    return initialsPicture(displayName());
}

std::optional<Picture> readFaceImage(const std::filesystem::path& file) {
    const auto bytes = AtomicFile::read(file);
    // The size bound keeps the cast to int below in range.
    if (!bytes || bytes.value().empty() || bytes.value().size() > (1u << 30)) return std::nullopt;
    const auto* data = bytes.value().data();
    const int length = static_cast<int>(bytes.value().size());
    int width = 0, height = 0, channels = 0;
    // The size first, so that a huge image is never decoded.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > MAX_FACE_SIDE || height > MAX_FACE_SIDE)
        return std::nullopt;
    // The last argument asks for four channels whatever the file holds, and the copy below relies
    // on it.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

std::string initialsOf(std::string_view name) {
    std::string letters;
    bool inWord = false;
    for (const char c : name) {
        const bool drawable =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool space = c == ' ' || c == '\t' || c == '-' || c == '.' || c == '_';
        if (space) {
            inWord = false;
            continue;
        }
        // Only a word's first character can give a letter. A word starting with anything else
        // gives none, so "(x) mary-lou" yields "ML".
        if (!inWord && drawable && letters.size() < 2)
            letters += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        inWord = true;
    }
    return letters.empty() ? "?" : letters;
}

namespace {

// A saturated colour whose hue comes from the name, the same for the same name everywhere.
void discColour(std::string_view name, std::uint8_t rgb[3]) {
    // 32-bit FNV-1a, whose product is meant to wrap. The cast to an unsigned byte gives the same
    // result whether char is signed or not.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    // Hue runs from 0 to just under 6, one unit per sector of the colour wheel. A remainder of 90
    // gives hue 1.5 and x 0.5, so case 1 sets r 0.5 and g 1, stored as 89, 178, 0.
    const float hue = static_cast<float>(hash % 360u) / 60.0f;
    const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    // Darkened a little, so that white letters read on every hue.
    const float value = 0.7f;
    rgb[0] = static_cast<std::uint8_t>(r * value * 255.0f);
    rgb[1] = static_cast<std::uint8_t>(g * value * 255.0f);
    rgb[2] = static_cast<std::uint8_t>(b * value * 255.0f);
}

// Covers x0 up to but not including x1, likewise for y, clipped to the picture; an empty or
// reversed range draws nothing. Pixels are replaced, not blended.
void fill(Picture& p, int x0, int y0, int x1, int y1, const std::uint8_t rgba[4]) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, p.width);
    y1 = std::min(y1, p.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            std::copy(rgba, rgba + 4, &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]);
    }
}

}  // namespace

Picture initialsPicture(std::string_view name, int size) {
    size = std::clamp(size, 8, 1024);
    Picture picture;
    picture.width = size;
    picture.height = size;
    picture.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);

    std::uint8_t disc[4] = {0, 0, 0, 255};
    discColour(name, disc);
    const float radius = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            // Distances run from the pixel's centre: at size 8 the corner pixel has dx and dy of
            // -3.5, and 24.5 exceeds 16, so it stays transparent.
            if (dx * dx + dy * dy <= radius * radius) fill(picture, x, y, x + 1, y + 1, disc);
        }
    }

    // The letters as stb_easy_font's quads (axis-aligned rectangles), scaled to half the disc.
    std::string text = initialsOf(name);
    std::vector<float> quads(4 * 4 * 100);  // 4 vertices of x, y, z, colour per quad
    unsigned char white[4] = {255, 255, 255, 255};
    const int count = stb_easy_font_print(0, 0, text.data(), white, quads.data(),
                                          static_cast<int>(quads.size() * sizeof(float)));
    const float width = static_cast<float>(stb_easy_font_width(text.data()));
    const float height = 7.0f;  // capitals stand 7 units tall
    // The tighter limit wins: at size 128, text 12 units wide allows 64 / 12 = 5.33 and its height
    // 57.6 / 7 = 8.23, so 5.33 is used. initialsOf never returns an empty string, so there is
    // always text to measure.
    const float scale = std::min(size * 0.5f / width, size * 0.45f / height);
    const float left = (static_cast<float>(size) - width * scale) / 2.0f;
    const float top = (static_cast<float>(size) - height * scale) / 2.0f;
    const std::uint8_t ink[4] = {255, 255, 255, 255};
    for (int q = 0; q < count; ++q) {
        const float* v = &quads[static_cast<std::size_t>(q) * 16];
        const float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];  // corners 0 and 2
        // Rounding each edge, rather than a position and a size, lets touching quads meet without
        // a gap.
        fill(picture, static_cast<int>(std::lround(left + std::min(x0, x1) * scale)),
             static_cast<int>(std::lround(top + std::min(y0, y1) * scale)),
             static_cast<int>(std::lround(left + std::max(x0, x1) * scale)),
             static_cast<int>(std::lround(top + std::max(y0, y1) * scale)), ink);
    }
    return picture;
}

}  // namespace platform::services

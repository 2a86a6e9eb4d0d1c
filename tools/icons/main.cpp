// zerathon-icon SIZE FILE: writes the game's icon, SIZE pixels square, as a PNG (run by the
// build for the sizes a desktop asks for).
#include <stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <string_view>

#include "icons/IconPainter.h"

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view text = argc == 3 ? argv[1] : "";
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 16 ||
        size > 1024) {
        std::fputs("usage: zerathon-icon SIZE FILE   (SIZE from 16 to 1024 pixels)\n", stderr);
        return 2;
    }
    const engine::TextureData icon = icons::paintIcon(size);
    if (stbi_write_png(argv[2], icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4) ==
        0) {
        std::fprintf(stderr, "zerathon-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

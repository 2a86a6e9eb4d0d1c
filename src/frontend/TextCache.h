#pragma once
// Text rendered with SDL2_ttf into OpenGL textures, kept while in use: a text drawn every frame
// is rendered once. Texts are white with alpha; the overlay tints them.

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace frontend {

class TextCache {
  public:
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Text {
        GLuint texture = 0;
        int width = 0;   // pixels
        int height = 0;  // pixels
        uint64_t lastUse = 0;
    };

    explicit TextCache(std::string fontPath = DEFAULT_FONT);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool valid() const { return ready_; }
    enum class LineAlign { LEFT = 0, CENTER = 1, RIGHT = 2 };

    // The text at `pixelSize` (lines split at '\n', and wrapped at word breaks to fit
    // `wrapWidth` pixels when it is above 0, aligned among themselves); null for an empty text
    // or a missing font.
    const Text* get(const std::string& text, int pixelSize, bool bold = false,
                    LineAlign lines = LineAlign::LEFT, int wrapWidth = 0);
    // Drops the textures not used for a while; call once a frame.
    void endFrame();

  private:
    TTF_Font* font(int pixelSize, bool bold);

    std::string fontPath_;
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;  // by size, negative for bold
    std::unordered_map<std::string, Text> texts_;
    uint64_t frame_ = 0;
};

}  // namespace frontend

/*
 * Turns strings into textures and hands back the same entry while a string keeps being asked for.
 * get() looks up a key made of all its parameters; on a miss it takes a font from font(), renders,
 * converts and uploads. The frame counter ties it to endFrame(): get() stamps the entry it
 * returns, endFrame() deletes those whose stamp is too old. Misses, endFrame() and the destructor
 * need a current OpenGL context.
 */
#include "frontend/TextCache.h"

#include <algorithm>

#include "engine/Log.h"

namespace frontend {

namespace {
constexpr uint64_t KEEP_FRAMES = 120;  // an unused text lives about two seconds
constexpr int MAX_SIZE = 512;          // pixels; larger requests are clamped
}  // namespace

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        engine::Log::write(std::string("Text - SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    ready_ = font(16, false) != nullptr;
}

TextCache::~TextCache() {
    for (auto& entry : texts_)
        glDeleteTextures(1, &entry.second.texture);
    for (auto& entry : fonts_) {
        if (entry.second != nullptr) TTF_CloseFont(entry.second);
    }
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, MAX_SIZE);
    // One map serves both weights: 16 is regular, -16 bold. They cannot clash, as the clamp keeps
    // sizes at 4 or more.
    const int key = bold ? -pixelSize : pixelSize;
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (opened == nullptr) {
        engine::Log::write("Text - the font cannot be opened: " + fontPath_);
    } else if (bold) {
        TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    }
    // A failed open is stored as null, so it is tried and logged once per size and weight, not
    // every frame.
    fonts_[key] = opened;
    return opened;
}

const TextCache::Text* TextCache::get(const std::string& text, int pixelSize, bool bold,
                                      LineAlign lines, int wrapWidth) {
    if (!ready_ || text.empty()) return nullptr;
    wrapWidth = std::max(wrapWidth, 0);
    // The text comes last, so nothing in it can pass for a parameter: "Hi" at 16 pixels, regular,
    // left and unwrapped gives "16r0w0|Hi".
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") +
                      std::to_string(static_cast<int>(lines)) + "w" + std::to_string(wrapWidth) +
                      "|" + text;
    const auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUse = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (f == nullptr) return nullptr;
    // The font is shared by texts of every alignment, so this is set before each rendering.
    TTF_SetFontWrappedAlign(f, lines == LineAlign::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                               : lines == LineAlign::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(wrapWidth));
    if (rendered == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return nullptr;
    Text entry;
    entry.width = rgba->w;
    entry.height = rgba->h;
    entry.lastUse = frame_;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows; the pitch is in bytes and OpenGL counts pixels of four. It goes back
    // to 0 below, or later uploads would inherit this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // The map's elements do not move when it grows, so the pointer holds until endFrame() drops
    // the entry.
    return &texts_.emplace(std::move(key), entry).first->second;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 10 survives while frame_ is at most 130 and goes when it
        // reaches 131.
        if (frame_ - it->second.lastUse > KEEP_FRAMES) {
            glDeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend

#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware (draw
// with drawableSize), vsync when the driver allows it, and borderless desktop full screen
// toggled with F11 or Alt+Enter.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Result.h"

namespace frontend {

class GameWindow {
  public:
    struct Settings {
        int width = 1280;  // window points, before high-DPI scaling
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool resizable = true;
        std::string title = "Zerathon";
    };

    // A window with a current context, or why it cannot open.
    static engine::Result<std::unique_ptr<GameWindow>> open(const Settings& settings);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // --- Size ---
    void drawableSize(int& width, int& height) const;  // pixels to draw (viewport)
    void windowSize(int& width, int& height) const;    // points of mouse and touch coordinates

    // --- Full screen ---
    void setFullscreen(bool fullscreen);
    // F11 and Alt+Enter toggle full screen; true when `event` was used up this way and must
    // not reach the game (the Enter of Alt+Enter included, down and up).
    bool handleWindowKey(const SDL_Event& event);

    // Vertical sync on or off, as far as the driver allows.
    void setVsync(bool vsync) { SDL_GL_SetSwapInterval(vsync ? 1 : 0); }

    void swap() { SDL_GL_SwapWindow(window_); }

  private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool swallowEnterUp_ = false;
};

}  // namespace frontend

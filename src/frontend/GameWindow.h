#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware (draw
// with drawableSize), vsync when the driver allows it, and borderless desktop full screen
// toggled with F11 or Alt+Enter. It opens centred in the display's usable area (without the
// desktop's panels). On an X server without a window manager nobody acts on a request for full
// screen, so the window then covers the display itself, borderless, and goes back to its own
// size and place after.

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
        int minWidth = 320;  // the least size the player can make it
        int minHeight = 180;
        bool fullscreen = false;
        bool vsync = true;
        bool resizable = true;
        std::string title = "Zerathon";
    };

    // The part of the first display a window may cover, in points; false when SDL cannot tell.
    static bool usableArea(int& width, int& height);

    // A window with a current context, or why it cannot open.
    static engine::Result<std::unique_ptr<GameWindow>> open(const Settings& settings);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // --- Size ---
    void drawableSize(int& width, int& height) const;  // pixels to draw (viewport)
    void windowSize(int& width, int& height) const;    // points of mouse and touch coordinates
    // The size the window has when not full screen: its size now, or the one it had before
    // it went full screen (a maximised window counts as full screen here).
    void windowedSize(int& width, int& height) const;

    // --- Full screen ---
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen);
    // F11 and Alt+Enter ask to toggle full screen; true when `event` was used up this way and
    // must not reach the game (the Enter of Alt+Enter included, down and up). `toggle` is set
    // when the key asks for the switch, which the caller makes (and remembers).
    bool handleWindowKey(const SDL_Event& event, bool& toggle);

    // Vertical sync on or off, as far as the driver allows.
    void setVsync(bool vsync) { SDL_GL_SetSwapInterval(vsync ? 1 : 0); }

    void swap() { SDL_GL_SwapWindow(window_); }

  private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool swallowEnterUp_ = false;
    bool coverDisplay_ = false;  // full screen is done here: no window manager would do it
    SDL_Rect windowed_{0, 0, 1280, 720};  // place and size before full screen, in points
};

}  // namespace frontend

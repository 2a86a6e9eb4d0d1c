// Full screen on an X server without a window manager, as under a bare virtual server: the
// window must really cover the display (what is drawn in its far corner is there to read back),
// its drawable size must say so at once, and leaving full screen must give back the window's own
// size. Run on a display larger than the window; exit code 0 when it passes, the reasons on
// standard error otherwise.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/GameWindow.h"

namespace {

int failures = 0;

// A few frames, so that the server and the driver have taken every change in.
void settle(frontend::GameWindow& window) {
    for (int frame = 0; frame < 6; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        window.swap();
        SDL_Delay(20);
    }
}

// The drawable has the size, and a colour cleared over all of it is read back in its far corner.
void expectCovers(frontend::GameWindow& window, int width, int height, const char* what) {
    int w = 0, h = 0;
    window.drawableSize(w, h);
    if (w != width || h != height) {
        std::fprintf(stderr, "%s: the drawable is %dx%d, not %dx%d\n", what, w, h, width, height);
        ++failures;
        return;
    }
    glViewport(0, 0, w, h);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char pixel[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(w - 2, h - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (pixel[0] != 255 || pixel[1] != 0) {
        std::fprintf(stderr, "%s: the far corner was not drawn (%d %d %d)\n", what, pixel[0],
                     pixel[1], pixel[2]);
        ++failures;
    }
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fullscreen_check: SDL does not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect display{};
    SDL_GetDisplayBounds(0, &display);
    frontend::GameWindow::Settings settings;
    settings.width = display.w / 2;
    settings.height = display.h / 2;
    settings.vsync = false;
    auto opened = frontend::GameWindow::open(settings);
    if (!opened) {
        std::fprintf(stderr, "fullscreen_check: %s\n", opened.error().message.c_str());
        SDL_Quit();
        return 1;
    }
    frontend::GameWindow& window = *opened.value();
    settle(window);
    expectCovers(window, settings.width, settings.height, "windowed");
    window.setFullscreen(true);
    expectCovers(window, display.w, display.h, "just switched to full screen");
    settle(window);
    expectCovers(window, display.w, display.h, "full screen");
    window.setFullscreen(false);
    settle(window);
    expectCovers(window, settings.width, settings.height, "windowed again");
    opened.value().reset();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}

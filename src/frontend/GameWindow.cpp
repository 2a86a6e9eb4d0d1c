#include "frontend/GameWindow.h"

#include <epoxy/gl.h>

#include "engine/Log.h"

namespace frontend {

engine::Result<std::unique_ptr<GameWindow>> GameWindow::open(const Settings& settings) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (window->window_ == nullptr) {
        return engine::Error{std::string("the window does not open: ") + SDL_GetError()};
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        return engine::Error{std::string("OpenGL 3.3 is not available: ") + SDL_GetError()};
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Without swap control (Xvfb) frames are simply not capped: not an error.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    window->fullscreen_ = settings.fullscreen;
    engine::Log::write(std::string("Window - OpenGL ") +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

GameWindow::~GameWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void GameWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GameWindow::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    }
}

bool GameWindow::handleWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (event.type == SDL_KEYUP) {
        if (enter && swallowEnterUp_) {
            swallowEnterUp_ = false;
            return true;
        }
        return key == SDLK_F11;
    }
    if (key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        if (event.key.repeat == 0) setFullscreen(!fullscreen_);
        if (enter) swallowEnterUp_ = true;
        return true;
    }
    return false;
}

}  // namespace frontend

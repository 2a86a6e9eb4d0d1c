/*
 * Creates the SDL window and its OpenGL context and moves it between windowed and full screen in
 * one of two ways. open() asks once whether a window manager runs and keeps the answer in
 * coverDisplay_; from then on setFullscreen() either hands the switch to SDL or strips the border
 * and resizes the window itself. windowed_ holds the place and size to return to, and
 * windowedSize() answers from it while the window is full screen or maximised. handleWindowKey()
 * only reports that the player asked for the switch, so the caller has to call setFullscreen()
 * itself.
 */
#include "frontend/GameWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/Log.h"

namespace frontend {

namespace {

// A function of a shared library SDL has loaded, or null.
template <typename Function>
Function libraryFunction(void* library, const char* name) {
    void* address = SDL_LoadFunction(library, name);
    Function function = nullptr;
    // C++ does not promise a cast from an object pointer to a function pointer, so the bits are
    // copied. The assert stops the build on a platform where the two differ in size.
    static_assert(sizeof(function) == sizeof(address));
    std::memcpy(&function, &address, sizeof(function));
    return function;
}

// Whether a window manager looks after the windows, and so acts on a request for full screen.
// On X it owns the selection WM_S<screen>, as the conventions between X clients ask; libX11 is
// asked at run time (SDL has it loaded already), so the game needs it only on X. Other video
// drivers always have one.
bool windowManagerRunning() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") return true;
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (x11 == nullptr) return true;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using DefaultScreen = int (*)(void*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetSelectionOwner = unsigned long (*)(void*, unsigned long);
    const auto openDisplay = libraryFunction<OpenDisplay>(x11, "XOpenDisplay");
    const auto closeDisplay = libraryFunction<CloseDisplay>(x11, "XCloseDisplay");
    const auto defaultScreen = libraryFunction<DefaultScreen>(x11, "XDefaultScreen");
    const auto internAtom = libraryFunction<InternAtom>(x11, "XInternAtom");
    const auto selectionOwner = libraryFunction<GetSelectionOwner>(x11, "XGetSelectionOwner");
    // Stays true when a function is missing or the display does not open, so in doubt full screen
    // is left to SDL.
    bool running = true;
    if (openDisplay && closeDisplay && defaultScreen && internAtom && selectionOwner) {
        if (void* display = openDisplay(nullptr)) {
            // Screen 0 gives the name WM_S0. An owner of 0 means that no client holds the
            // selection, hence no window manager.
            const std::string selection = "WM_S" + std::to_string(defaultScreen(display));
            running = selectionOwner(display, internAtom(display, selection.c_str(), 0)) != 0;
            closeDisplay(display);
        }
    }
    // The function pointers above point into this library, so it is released only after the last
    // call through them.
    SDL_UnloadObject(x11);
    return running;
}

}  // namespace

// On false, width and height keep the values the caller gave them.
bool GameWindow::usableArea(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return false;
    width = usable.w;
    height = usable.h;
    return true;
}

engine::Result<std::unique_ptr<GameWindow>> GameWindow::open(const Settings& settings) {
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<GameWindow> window(new GameWindow());
    // Asked before the flags are put together, because without a window manager full screen must
    // not go in as a creation flag.
    window->coverDisplay_ = !windowManagerRunning();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !window->coverDisplay_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Centred in the usable area, so that the desktop's panels do not cover a part of it.
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // A usable area 1920 wide starting at x 0 puts a window 1280 wide at x 320. A window
        // larger than the area would give a negative offset; max() then keeps its top left corner
        // at the area's corner.
        place.x = usable.x + std::max(0, (usable.w - place.w) / 2);
        place.y = usable.y + std::max(0, (usable.h - place.h) / 2);
    }
    window->window_ =
        SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window->window_ == nullptr) {
        return engine::Error{std::string("the window does not open: ") + SDL_GetError()};
    }
    // Kept from the start, so that a window created in full screen already has a size to go back
    // to.
    window->windowed_ = place;
    SDL_SetWindowMinimumSize(window->window_, settings.minWidth, settings.minHeight);
    window->context_ = SDL_GL_CreateContext(window->window_);
    // On this return the unique_ptr destroys the window, and the destructor skips the null
    // context.
    if (window->context_ == nullptr) {
        return engine::Error{std::string("OpenGL 3.3 is not available: ") + SDL_GetError()};
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Without swap control (Xvfb) frames are simply not capped: not an error.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // Here fullscreen_ is still false, so setFullscreen(true) does its full work; it also clears
    // and swaps, which needs the context made current above. In the other case the creation flag
    // has already asked for full screen and only the state is noted.
    if (window->coverDisplay_) {
        window->setFullscreen(settings.fullscreen);
    } else {
        window->fullscreen_ = settings.fullscreen;
    }
    engine::Log::write(std::string("Window - OpenGL ") +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                       (window->coverDisplay_ ? ", no window manager" : ""));
    return window;
}

GameWindow::~GameWindow() {
    // The context goes before the window it was created for.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void GameWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GameWindow::windowedSize(int& width, int& height) const {
    if (!fullscreen_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
        SDL_GetWindowSize(window_, &width, &height);
    } else {
        width = windowed_.w;
        height = windowed_.h;
    }
}

void GameWindow::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    // A maximised window's size is not saved, as it is not a size to restore; windowed_ then keeps
    // its earlier values.
    if (fullscreen && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (!coverDisplay_) {
        // SDL answers 0 on success. On failure fullscreen_ stays as it was, so fullscreen() goes
        // on telling the real state.
        if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
            fullscreen_ = fullscreen;
        }
        return;
    }
    if (fullscreen) {
        SDL_Rect display{};
        // The display index is negative when SDL cannot tell it, and max() then falls back to
        // display 0. If the bounds are unknown too, the window and fullscreen_ are left alone.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            return;
        }
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    fullscreen_ = fullscreen;
    // The driver takes the window's new size in at a swap: one black frame, and the very next
    // one is drawn whole at the new size.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
}

bool GameWindow::handleWindowKey(const SDL_Event& event, bool& toggle) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (event.type == SDL_KEYUP) {
        // The release is matched by the flag and not by Alt, since the player may let go of Alt
        // first. Clearing the flag lets the release of the next plain Enter through to the game.
        if (enter && swallowEnterUp_) {
            swallowEnterUp_ = false;
            return true;
        }
        return key == SDLK_F11;
    }
    if (key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        // Key repeats are used up but do not toggle, or holding F11 would switch back and forth.
        // toggle is never set to false here, so the caller has to do that beforehand.
        if (event.key.repeat == 0) toggle = true;
        if (enter) swallowEnterUp_ = true;
        return true;
    }
    return false;
}

}  // namespace frontend

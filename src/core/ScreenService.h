#pragma once
// The screen stack as the game's lower folders see it: a screen (a scene object) opens on top
// with its own way back and closes with everything opened over it. The application's screen
// stack answers it; the market and the weapons panel open and close through it, so that back
// (Escape, the gamepad's B) leaves whichever of their screens is on top.

#include <functional>

namespace engine {
class GameObject;
}

class ScreenService {
  public:
    using BackAction = std::function<void()>;

    // The screen stack of the running application; set by it when it is created.
    static inline ScreenService* Instance = nullptr;

    virtual ~ScreenService() = default;

    // Shows `screen` on top; `onBack` is what going back from it does.
    virtual void open(engine::GameObject* screen, BackAction onBack) = 0;
    // Hides `screen` and every screen above it; nothing when it is not open.
    virtual void close(engine::GameObject* screen) = 0;

    // The same through the application's stack; a scene without one (a test's partial scene)
    // just shows and hides the screen.
    static void show(engine::GameObject* screen, BackAction onBack);
    static void hide(engine::GameObject* screen);
};

#pragma once
// The one authority over which screens and panels are open: the main menu, the pause menu, the
// results, the options, the popups and every screen added later open, close and go back through
// it. The stack knows which screen is on top, so "back" (Escape, the gamepad's B) runs the top
// screen's own way back, and an empty stack means the game itself is in front.
//
// A screen is a scene object: opening it shows it, closing it hides it and every screen opened
// over it. The scenes the screens live in (menu scene, game scene) are switched by the
// application controller, not here.

#include <functional>
#include <vector>

#include "core/ScreenService.h"
#include "engine/World.h"

class ScreenStack : public engine::ComponentT<ScreenStack>, public ScreenService {
  public:
    static inline ScreenStack* Instance = nullptr;

    void awake() override {
        Instance = this;
        ScreenService::Instance = this;
    }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
        if (ScreenService::Instance == this) ScreenService::Instance = nullptr;
    }

    // --- Opening and closing ---
    // Shows `screen` on top; `onBack` is what going back from it does. A screen already open
    // moves to the top with the new way back.
    void open(engine::GameObject* screen, BackAction onBack) override;
    // Hides `screen` and every screen above it; nothing when it is not open.
    void close(engine::GameObject* screen) override;
    // Hides every open screen: the game is in front.
    void closeAll();
    // ScreenService::show and hide reach the application's stack, or just show and hide the
    // screen in a scene without one (a test's partial scene).

    // --- Going back ---
    // Runs the top screen's way back; false when no screen is open.
    bool back();

    // --- What is open ---
    engine::GameObject* top() const;  // none when no screen is open
    bool isOpen(const engine::GameObject* screen) const;
    bool empty() const { return screens.empty(); }

  private:
    struct Entry {
        engine::GameObject* screen;
        BackAction onBack;
    };
    std::vector<Entry> screens;  // bottom first
};

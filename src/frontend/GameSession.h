#pragma once
// The game itself in the window: builds the game's scenes into the world, and tells the
// frontend what its keys and buttons do.

#include <memory>
#include <string_view>

#include "engine/World.h"
#include "frontend/ControlMapper.h"

namespace engine {
class Camera;
}

namespace frontend {

class GameSession {
  public:
    // Builds the game into `world`; `startScreen` (a name of content::startScreens, or empty)
    // opens as soon as the main menu is up.
    GameSession(engine::World& world, bool debug, std::string_view startScreen);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Once a frame, before the input is applied.
    void update();
    // What the keys and gamepad buttons do, on the game's own operations.
    const GameActions& actions() const { return actions_; }
    // The switched-off camera of a game paused behind the pause menu; null otherwise.
    engine::Camera* pausedGameCamera() const;
    // The display's crosshair stands at the mouse pointer, which then hides its own arrow.
    bool crosshairShown() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
    GameActions actions_;
};

}  // namespace frontend

#pragma once
// A headless game around the survivor: the game scene with its playfield, display, weapon
// registry and game controller (with the panels it reports to), a scenario that only resets
// the survivor, frames stepped at 60 per second, and joysticks moved by pointer drags through
// the event system as a finger moves them.

#include <cstdint>

#include "content/player/SurvivorContent.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRectFinger.h"

class GameController;
class GameOverManager;
class MiniGamePanelController;

namespace test {

class SurvivorGame {
  public:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int64_t MOVE_FINGER = 1;
    static constexpr int64_t AIM_FINGER = 2;

    explicit SurvivorGame(uint64_t seed = 7);

    engine::World world;
    engine::Input& input;
    engine::EventSystem& events;
    engine::GameObject* gameScene = nullptr;
    engine::GameObject* playfield = nullptr;
    engine::GameObject* hud = nullptr;
    SurvivorParts parts;
    GameController* controller = nullptr;
    MiniGamePanelController* panels = nullptr;

    // Starts a game the way the game controller does, with a scenario that places nothing.
    void startGame();

    // --- Frames ---
    void frame();
    void run(double seconds);  // whole frames until `seconds` of unscaled time have passed
    // Frames until `done` holds, at most `limit` seconds; answers whether it came.
    template <class Condition>
    bool runUntil(Condition done, double limit) {
        for (double t = 0.0; t < limit; t += FRAME) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // --- Joysticks, through pointer drags on their frames ---
    // Drags the knob to `value` (each axis in [-1, 1]) and steps one frame.
    void moveStick(engine::Vector2 value) { drag(parts.movementFrame, moveFinger_, value); }
    void aimStick(engine::Vector2 value) { drag(parts.aimFrame, aimFinger_, value); }
    // Lifts the finger and steps one frame.
    void releaseMove() { lift(moveFinger_); }
    void releaseAim() { lift(aimFinger_); }

    // The shots on the playfield, in creation order.
    std::vector<engine::GameObject*> shots() const;

  private:
    void drag(engine::ScrollRect* frame, engine::ScrollRectFinger& finger, engine::Vector2 value);
    void lift(engine::ScrollRectFinger& finger);

    engine::ScrollRectFinger moveFinger_{MOVE_FINGER};
    engine::ScrollRectFinger aimFinger_{AIM_FINGER};
};

}  // namespace test

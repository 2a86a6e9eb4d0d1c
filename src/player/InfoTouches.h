#pragma once
// A debug overlay: writes the value of each joystick into its text field every frame. No
// other component refers to it, and it takes no part in a game.

#include <string>

#include "engine/World.h"

namespace engine {
class Text;
}
class TouchController;

class InfoTouches : public engine::ComponentT<InfoTouches> {
  public:
    // --- Scene references ---
    TouchController* leftTouch = nullptr;   // the moving joystick
    TouchController* rightTouch = nullptr;  // the aiming joystick
    engine::Text* leftText = nullptr;       // shows leftTouch's value
    engine::Text* rightText = nullptr;      // shows rightTouch's value

    void update() override;

    // "Left Touch:\nx: " x "\ny: " y, the words the overlay writes for either joystick.
    static std::string describe(engine::Vector2 value);
};

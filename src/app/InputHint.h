#pragma once
// Shows the one of its children that explains the input the player is using now: the child
// named "KeyboardMouse", "Gamepad" or "Touch". Checked every frame, so a player who picks up a
// gamepad while the hint is shown sees the gamepad's way at once.

#include "engine/World.h"

class InputHint : public engine::ComponentT<InputHint> {
  public:
    void awake() override;   // finds the three children
    void update() override;  // shows the one for the input in use

  private:
    engine::GameObject* keyboardMouse = nullptr;
    engine::GameObject* gamepad = nullptr;
    engine::GameObject* touch = nullptr;
};

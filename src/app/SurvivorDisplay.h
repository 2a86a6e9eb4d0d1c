#pragma once
// The parts of the in-game display that explain the survivor's state in words and follow the
// input in use: the health as a number, the prompt to reload when the magazine is empty
// (naming the key or button actually bound to reloading), the crosshair at the mouse pointer
// while the mouse aims, and the on-screen joysticks and reload button, drawn and touchable only
// while fingers are the input in use. The controls keep working underneath: the keyboard,
// mouse and gamepad drive the joysticks' frames, which stay where they are, only unseen, and a
// finger on the unseen reload button reloads (the first touch is what brings the controls
// into sight). The mouse takes none of them (see the frontend's ControlMapper).

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/input/InputCodes.h"
#include "platform/settings/DesktopSettings.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class PlayerController;
class PlayerHealth;
class PlayerShoot;

class SurvivorDisplay : public engine::ComponentT<SurvivorDisplay> {
  public:
    // --- Scene references ---
    PlayerController* controller = nullptr;
    PlayerHealth* health = nullptr;
    PlayerShoot* shoot = nullptr;
    engine::Text* healthText = nullptr;          // hit points left, never below 0
    engine::GameObject* reloadPrompt = nullptr;  // shown while the magazine is empty
    engine::Text* reloadPromptText = nullptr;    // its words
    engine::RectTransform* crosshair = nullptr;  // on a root canvas, anchored bottom left
    // The pictures of the joysticks and of the reload button: hidden by their opacity, as the
    // keyboard's and gamepad's virtual fingers press the joysticks where they are.
    std::vector<engine::Image*> joystickPictures;
    engine::Image* reloadPicture = nullptr;

    void update() override;

    // "Press R to reload", "Press X to reload", "Tap the reload button": the way to reload with
    // the input in use and the player's bindings.
    static std::string reloadHint(engine::InputKind kind,
                                  const platform::settings::Settings& settings);

  private:
    void showTouchControls(bool on);
    bool touchShown_ = true;                     // as built
    std::vector<engine::Image*> touchPictures_;  // the joysticks' and the reload button's
    std::vector<float> opacity_;                 // their own opacity
};

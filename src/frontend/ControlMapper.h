#pragma once
// Plays the game's on-screen controls from the keyboard, the mouse and a gamepad, through the
// same joysticks and buttons a finger uses, so the knobs show what the input does:
//   - the two joysticks are the scrolling frames with a knob smaller than their frame, the one
//     furthest left moving, the one furthest right aiming; a virtual finger drags each;
//   - the movement keys (WASD by default; the arrows too while not bound to another action of
//     the game), or the gamepad's left stick, push the left joystick;
//   - the mouse (when mouse aim is on) aims the right joystick from the survivor (the object
//     tagged "Player") toward the cursor, a little for turning, fully (firing) while the left
//     button is held away from any widget; the aiming keys and the fire key do the same; the
//     gamepad's right stick aims and its right trigger or fire button fires;
//   - the reload, pause and back keys and buttons (R, P, Escape; X, Start, B by default) call
//     GameActions: the game decides what back does on each screen;
//   - in menus the menu keys or buttons (the arrows and Return, the d-pad and A by default; Space
//     too while not bound to a menu action) move a highlight between the buttons, toggles and
//     sliders and press it; left and right move a highlighted slider until its end. The keys work
//     the menus whenever no joystick is in play: none is shown, or a screen covers them (the
//     results, a popup over the game).
// Every key and button comes from the player's settings, rebound at once by setSettings.
// Real fingers keep priority: a joystick a finger holds is left alone. A joystick whose picture
// is hidden (see SurvivorDisplay) is driven all the same, but the mouse does not grab it; nor
// does it click a hidden button, nor does the highlight land on one.

#include <functional>
#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollRectFinger.h"
#include "frontend/OverlayRenderer.h"
#include "platform/settings/DesktopSettings.h"

namespace frontend {

// What the keys and gamepad buttons do in the game; empty ones do nothing.
struct GameActions {
    std::function<void()> reload;  // R, gamepad X
    std::function<void()> pause;   // gamepad Start; losing the window's focus
    std::function<void()> back;    // Escape, gamepad B: leaves the screen on top
};

class ControlMapper {
  public:
    static constexpr float AIM_ONLY = 0.3f;         // joystick length that turns without firing
    static constexpr float STICK_DEADZONE = 0.25f;  // gamepad stick length read as centred
    static constexpr float SLIDER_STEP = 0.1f;      // of a slider's range, for each press

    // World point to window pixels (origin top left); false when it is not in view.
    using Projector = std::function<bool(const engine::Vector3& world, engine::Vector2& pixel)>;

    // One frame: after EventSystem::process, before the world's step. `mouseInUse`: the mouse
    // was used after the last touch; `height`: the window's height in pixels.
    void apply(engine::World& world, bool mouseInUse, const Projector& project,
               const GameActions& actions, int height);
    // The highlight of the focused control, while the gamepad or the menu keys are in use.
    void drawFocus(OverlayRenderer& overlay, int height) const;
    // The control the menu keys highlight; none before the first menu key.
    const engine::Component* focused() const { return focus_.lock().get(); }
    // The bindings and mouse aim in use from the next frame on.
    void setSettings(const platform::settings::Settings& settings) { settings_ = settings; }

  private:
    void findJoysticks(engine::World& world);
    // `hit` is one of the joysticks, or its knob, while its picture is hidden.
    bool isUnseen(const engine::GameObject* hit) const;
    // Holds `finger` on `frame` at `value`; lifts it for no frame or a zero value.
    void drive(engine::EventSystem& events, engine::ScrollRectFinger& finger,
               engine::ScrollRect* frame, engine::Vector2 value);
    void navigateMenus(engine::World& world, const engine::Input& input);
    // Visible, interactable buttons, toggles and sliders that nothing covers (a board or popup
    // over a screen hides the screen's controls), in drawing order.
    void collectControls(engine::World& world, std::vector<engine::Component*>& out);
    // Another widget is on top of the object's centre.
    static bool isCovered(engine::World& world, const engine::GameObject& object);
    // The action's key (when `keys`) or gamepad button went down this frame.
    bool pressed(const engine::Input& input, platform::settings::Action action,
                 bool keys = true) const;
    // The key is bound to one of the game's actions.
    bool boundInPlay(engine::Key key) const;

    platform::settings::Settings settings_;

    engine::ScrollRectFinger left_{-0x5a01}, right_{-0x5a02};
    std::vector<engine::ScrollRect*> frames_;
    std::vector<engine::Canvas*> canvases_;
    std::vector<engine::Graphic*> graphics_;
    std::vector<const engine::GameObject*> stack_;
    engine::ScrollRect* leftFrame_ = nullptr;
    engine::ScrollRect* rightFrame_ = nullptr;
    engine::Vector2 lastAim_{0.0f, 1.0f};
    bool mouseFireBlocked_ = false;  // the left button went down on a widget
    bool gamepadLast_ = false;       // a gamepad control was used after the mouse or a finger
    bool highlight_ = false;         // the focused button is shown: gamepad or menu keys in use
    engine::Vector2 lastMouse_{0.0f};
    std::weak_ptr<engine::Component> focus_;
};

}  // namespace frontend

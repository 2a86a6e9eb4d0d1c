/*
 * Translates SDL events into calls on the engine's Input, bringing mouse and finger positions to
 * one space: drawable pixels with y growing upward. setSurface() stores the scale and height that
 * feed() uses for this, so it has to run before the events of a frame. One controller is held open
 * at a time; start(), openController() and the device events in feed() pass it on when it is
 * unplugged. mouse_ and mouseInUse_ remember the last pointer for the control mapping.
 */
#include "frontend/InputFeeder.h"

#include <algorithm>

#include "engine/Log.h"

namespace frontend {

using engine::Vector2;

namespace {

// SDL's range is lopsided: -32768 / 32767 is slightly below -1, and the clamp cuts that off.
// Triggers rest at 0, so they give 0 to 1.
float axis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

bool gamepadButton(Uint8 sdlButton, engine::GamepadButton& out) {
    // Refuses a button number the engine has no place for, so the cast below stays in range.
    if (sdlButton >= engine::GAMEPAD_BUTTON_COUNT) return false;
    out = static_cast<engine::GamepadButton>(sdlButton);  // both follow SDL's numbering
    return true;
}

bool mouseButton(Uint8 sdlButton, engine::MouseButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            out = engine::MouseButton::LEFT;
            return true;
        case SDL_BUTTON_RIGHT:
            out = engine::MouseButton::RIGHT;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = engine::MouseButton::MIDDLE;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Without these hints a touch could also arrive as a mouse event, which would turn mouseInUse_
// back on.
InputFeeder::InputFeeder() {
    // One finger must not also be a mouse, nor the mouse a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

InputFeeder::~InputFeeder() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
}

// Stops at the first controller that opens, and does nothing while one is open, so it can be
// called again after an unplugging.
void InputFeeder::start(engine::Input& input) {
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i)
        openController(input, i);
}

void InputFeeder::openController(engine::Input& input, int deviceIndex) {
    // The first test keeps an added event from replacing the controller in use; the second passes
    // over joysticks SDL has no controller mapping for.
    if (controller_ != nullptr || SDL_IsGameController(deviceIndex) != SDL_TRUE) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_ == nullptr) return;
    // Later events name the controller by this instance id. The device index will not do, since it
    // can shift as devices come and go.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    input.setGamepadConnected(true);
    engine::Log::write(std::string("Input - game controller: ") +
                       SDL_GameControllerName(controller_));
}

void InputFeeder::setSurface(engine::Input& input, int windowWidth, int windowHeight,
                             int drawableWidth, int drawableHeight) {
    // A size of 0 is raised to 1, which keeps the divisions below defined. A window of 1280x720
    // points with 2560x1440 pixels gives a scale of 2 both ways.
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    scaleX_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, windowWidth));
    scaleY_ = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, windowHeight));
    input.setScreenSize(drawableWidth_, drawableHeight_);
}

// With that scale of 2 and a height of 1440, the window point (100, 50) becomes (200, 1340).
Vector2 InputFeeder::toSurface(float windowX, float windowY) const {
    return {windowX * scaleX_, static_cast<float>(drawableHeight_) - windowY * scaleY_};
}

// True means the event was of an input kind, even if it changed nothing, such as a key repeat or
// an unknown button.
bool InputFeeder::feed(engine::Input& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Repeats are dropped, so holding a key counts as one press. The bound keeps scancodes
            // the engine has no key for out of Input.
            if (event.key.repeat == 0 && event.key.keysym.scancode < engine::KEY_COUNT) {
                input.pressKey(static_cast<engine::Key>(event.key.keysym.scancode));
            }
            return true;
        case SDL_KEYUP:
            if (event.key.keysym.scancode < engine::KEY_COUNT) {
                input.releaseKey(static_cast<engine::Key>(event.key.keysym.scancode));
            }
            return true;
        case SDL_MOUSEMOTION:
            mouse_ =
                toSurface(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            mouseInUse_ = true;
            input.moveMouse(mouse_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A click brings its own position, so the pointer is moved first and the press lands
            // there even if no motion event came before it.
            mouse_ =
                toSurface(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            mouseInUse_ = true;
            input.moveMouse(mouse_);
            engine::MouseButton button;
            // Other buttons, such as the side ones, still move the pointer but press nothing.
            if (!mouseButton(event.button.button, button)) return true;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.pressMouseButton(button);
            } else {
                input.releaseMouseButton(button);
            }
            return true;
        }
        case SDL_MOUSEWHEEL:
            input.scrollMouseWheel(event.wheel.preciseY);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            mouseInUse_ = false;
            // Finger positions run from 0 to 1 over the window, not in points, so toSurface() does
            // not fit them. With a height of 1440, y = 0.25 becomes 1080.
            const Vector2 at{event.tfinger.x * static_cast<float>(drawableWidth_),
                             (1.0f - event.tfinger.y) * static_cast<float>(drawableHeight_)};
            const auto id = static_cast<int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) input.beginTouch(id, at);
            if (event.type == SDL_FINGERMOTION) input.moveTouch(id, at);
            if (event.type == SDL_FINGERUP) input.endTouch(id, at);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; in the other controller events it is the
            // instance id.
            openController(input, event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Unplugging a controller that is not the open one changes nothing. The pointer has to
            // be null before start(), because openController() refuses while one is held; if
            // another is found, it reports the gamepad as connected again.
            if (controller_ != nullptr && event.cdevice.which == controllerId_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controllerId_ = -1;
                input.setGamepadConnected(false);
                start(input);  // another one may still be there
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            if (event.caxis.which != controllerId_ || controller_ == nullptr) return true;
            // Whichever axis moved, all six are read anew, so that a stick is passed on with its x
            // and y together. The minus is applied after the clamp, so the range stays -1 to 1.
            const auto get = [this](SDL_GameControllerAxis a) {
                return axis(SDL_GameControllerGetAxis(controller_, a));
            };
            // SDL's stick y grows downward; the engine's upward.
            input.setGamepadStick(engine::GamepadSide::LEFT, {get(SDL_CONTROLLER_AXIS_LEFTX),
                                                              -get(SDL_CONTROLLER_AXIS_LEFTY)});
            input.setGamepadStick(engine::GamepadSide::RIGHT, {get(SDL_CONTROLLER_AXIS_RIGHTX),
                                                               -get(SDL_CONTROLLER_AXIS_RIGHTY)});
            input.setGamepadTrigger(engine::GamepadSide::LEFT,
                                    get(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
            input.setGamepadTrigger(engine::GamepadSide::RIGHT,
                                    get(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            engine::GamepadButton button;
            // Without a controller the id is -1, which matches no device's events.
            if (event.cbutton.which != controllerId_ ||
                !gamepadButton(event.cbutton.button, button))
                return true;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                input.pressGamepadButton(button);
            } else {
                input.releaseGamepadButton(button);
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            // The answer is still false, so the caller can handle the window event as well.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
            return false;
        default:
            return false;
    }
}

}  // namespace frontend

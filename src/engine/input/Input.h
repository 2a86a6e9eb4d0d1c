#pragma once
// The input state of one world: touches, the primary pointer, mouse, keyboard, gamepad and the
// screen size. Headless: the frontend translates its window events into the feeding calls below;
// tests call them directly. Obtain it with world.system<Input>().
//
// One frame, as the frontend drives it:
//   1. input.beginFrame()          ends last frame's "this frame" flags and finished touches;
//   2. feed the frame's events     beginTouch, pressKey, moveMouse, setScreenSize, ...;
//   3. eventSystem.process()       routes pointer and touch input to the widgets (EventSystem.h);
//   4. world.step(dt)              game code reads the state in fixedUpdate, update, lateUpdate.
// So a press fed before a step is "pressed this frame" for every hook of that step, and for none
// of the next.
//
// Positions are in pixels of the drawable surface, origin at the bottom-left corner, x to the
// right and y upwards (the frontend flips a window's top-down y). Screen-space widgets use the
// same pixels, so a widget's world position can be compared with a touch position directly.
// A frontend on SDL also turns off SDL's mouse events made from touches and touch events made
// from the mouse, so that one finger is not seen twice.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/input/InputCodes.h"

namespace engine {

enum class TouchPhase : uint8_t {
    BEGAN,       // the finger went down this frame
    MOVED,       // the finger moved this frame
    STATIONARY,  // the finger is down and did not move this frame
    ENDED,       // the finger was lifted this frame; the touch is gone next frame
};

// One finger on the screen.
struct Touch {
    int64_t fingerId = 0;         // the frontend's id of the finger, unique while it is down
    Vector2 position{0.0f};       // pixels, now
    Vector2 startPosition{0.0f};  // pixels, where the finger went down
    Vector2 deltaPosition{0.0f};  // pixels moved this frame
    TouchPhase phase = TouchPhase::BEGAN;
    bool beganThisFrame = false;  // true also when it ended in the same frame (a quick tap)
};

// Down, pressed this frame and released this frame, for one button or key.
struct ButtonState {
    bool held = false;      // down now
    bool pressed = false;   // went down this frame (also when released again in the same frame)
    bool released = false;  // went up this frame
};

class Input : public EngineSystem {
  public:
    static constexpr int ORDER = 10;
    static constexpr int DEFAULT_SCREEN_WIDTH = 960;  // pixels, until the frontend sets the size
    static constexpr int DEFAULT_SCREEN_HEIGHT = 640;

    explicit Input(World& world);

    // --- The input in use: what the player touched last ---
    // A finger; a key, a mouse button or a moved mouse; a gamepad button, or a stick or
    // trigger pushed past a third of its travel. Keyboard and mouse until anything is used.
    InputKind inputKind() const { return inputKind_; }

    // --- Frame ---
    // Clears the "this frame" flags and deltas and drops the touches that ended last frame.
    // Call once per frame before feeding that frame's events.
    void beginFrame();
    // Releases every key, mouse button, gamepad button and finger, as when the window loses
    // focus and its release events will never come.
    void releaseAll();

    // --- Screen ---
    void setScreenSize(int width, int height);  // pixels, each at least 1
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Vector2 screenSize() const;

    // --- Touches: feeding ---
    // A finger goes down; an id already down is lifted first.
    void beginTouch(int64_t fingerId, Vector2 position);
    void moveTouch(int64_t fingerId, Vector2 position);  // unknown ids are ignored
    void endTouch(int64_t fingerId, Vector2 position);   // unknown ids are ignored

    // --- Touches: reading ---
    // Every finger down this frame or lifted this frame, in the order they went down.
    const std::vector<Touch>& touches() const { return touches_; }
    size_t touchCount() const { return touches_.size(); }
    // The finger's touch of this frame (a lifted one while its phase is ENDED); null when none.
    const Touch* findTouch(int64_t fingerId) const;

    // --- Primary pointer: the first finger or the left mouse button ---
    // The primary finger is the one that went down while no primary finger was down; it stays
    // primary until it is lifted. Fingers that join it never become primary.
    bool pointerPressed() const;   // went down this frame
    bool pointerHeld() const;      // down now
    bool pointerReleased() const;  // went up this frame
    // Pixels: the position of whichever was used last, the primary finger or the mouse.
    Vector2 pointerPosition() const;

    // --- Mouse ---
    void moveMouse(Vector2 position);
    void pressMouseButton(MouseButton button);
    void releaseMouseButton(MouseButton button);
    void scrollMouseWheel(float amount);  // notches, positive away from the user
    Vector2 mousePosition() const { return mousePosition_; }
    // Where the left button last went down, in pixels.
    Vector2 mousePressPosition() const { return mousePressPosition_; }
    const ButtonState& mouseButton(MouseButton button) const;
    bool mouseButtonHeld(MouseButton button) const { return mouseButton(button).held; }
    bool mouseButtonPressed(MouseButton button) const { return mouseButton(button).pressed; }
    bool mouseButtonReleased(MouseButton button) const { return mouseButton(button).released; }
    float mouseWheel() const { return mouseWheel_; }  // notches scrolled this frame

    // --- Keyboard ---
    void pressKey(Key key);  // key repeats of a held key are ignored
    void releaseKey(Key key);
    const ButtonState& key(Key key) const;
    bool keyHeld(Key k) const { return key(k).held; }
    bool keyPressed(Key k) const { return key(k).pressed; }
    bool keyReleased(Key k) const { return key(k).released; }

    // --- Gamepad (the first connected controller) ---
    // Disconnecting releases its buttons and centres its sticks and triggers.
    void setGamepadConnected(bool connected);
    void setGamepadStick(GamepadSide side, Vector2 value);  // each axis clamped to [-1, 1], y up
    void setGamepadTrigger(GamepadSide side, float value);  // clamped to [0, 1]
    void pressGamepadButton(GamepadButton button);
    void releaseGamepadButton(GamepadButton button);
    bool gamepadConnected() const { return gamepadConnected_; }
    Vector2 gamepadStick(GamepadSide side) const;
    float gamepadTrigger(GamepadSide side) const;
    const ButtonState& gamepadButton(GamepadButton button) const;
    bool gamepadButtonHeld(GamepadButton b) const { return gamepadButton(b).held; }
    bool gamepadButtonPressed(GamepadButton b) const { return gamepadButton(b).pressed; }
    bool gamepadButtonReleased(GamepadButton b) const { return gamepadButton(b).released; }

  private:
    Touch* liveTouch(int64_t fingerId);

    std::vector<Touch> touches_;
    bool hasPrimaryTouch_ = false;  // a primary finger is down
    int64_t primaryTouchId_ = 0;
    bool primaryTouchPressed_ = false, primaryTouchReleased_ = false;
    Vector2 primaryTouchPosition_{0.0f};
    bool pointerIsTouch_ = false;  // the primary finger, not the mouse, was used last

    Vector2 mousePosition_{0.0f}, mousePressPosition_{0.0f};
    float mouseWheel_ = 0.0f;
    std::array<ButtonState, MOUSE_BUTTON_COUNT> mouseButtons_{};
    std::array<ButtonState, KEY_COUNT> keys_{};

    bool gamepadConnected_ = false;
    std::array<Vector2, 2> gamepadSticks_{Vector2{0.0f}, Vector2{0.0f}};
    std::array<float, 2> gamepadTriggers_{0.0f, 0.0f};
    std::array<ButtonState, GAMEPAD_BUTTON_COUNT> gamepadButtons_{};

    int screenWidth_ = DEFAULT_SCREEN_WIDTH, screenHeight_ = DEFAULT_SCREEN_HEIGHT;
    InputKind inputKind_ = InputKind::KEYBOARD_MOUSE;
    static constexpr float GAMEPAD_IN_USE = 0.33f;  // stick or trigger travel that counts as use
};

}  // namespace engine

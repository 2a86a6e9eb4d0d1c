#pragma once
// Codes of the keys, mouse buttons and gamepad controls that Input tracks, independent of the
// window library: the frontend maps its own codes onto these.

#include <cstdint>

namespace engine {

// Keyboard keys by position, as USB HID keyboard usage codes (the numbering SDL also uses for its
// scancodes, so a frontend can convert with a cast). Any code below KEY_COUNT is accepted; the
// named ones are those the game and its frontend use.
enum class Key : uint16_t {
    UNKNOWN = 0,
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    DIGIT_1 = 30,
    DIGIT_2,
    DIGIT_3,
    DIGIT_4,
    DIGIT_5,
    DIGIT_6,
    DIGIT_7,
    DIGIT_8,
    DIGIT_9,
    DIGIT_0,
    RETURN = 40,
    ESCAPE = 41,
    BACKSPACE = 42,
    TAB = 43,
    SPACE = 44,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RIGHT = 79,
    LEFT = 80,
    DOWN = 81,
    UP = 82,
    LEFT_CTRL = 224,
    LEFT_SHIFT = 225,
    LEFT_ALT = 226,
    LEFT_GUI = 227,
    RIGHT_CTRL = 228,
    RIGHT_SHIFT = 229,
    RIGHT_ALT = 230,
    RIGHT_GUI = 231,
};
inline constexpr int KEY_COUNT = 512;  // key codes are in [0, KEY_COUNT)

enum class MouseButton : uint8_t { LEFT, RIGHT, MIDDLE };
inline constexpr int MOUSE_BUTTON_COUNT = 3;

// Buttons of a standard (Xbox-layout) game controller, in the order SDL's game-controller API
// numbers them.
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    BACK,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
};
inline constexpr int GAMEPAD_BUTTON_COUNT = 15;

// The two sticks and the two triggers of a game controller.
enum class GamepadSide : uint8_t { LEFT, RIGHT };

// The kinds of input a player uses, for screens that show which keys or sticks to use.
enum class InputKind : uint8_t { KEYBOARD_MOUSE, GAMEPAD, TOUCH };

}  // namespace engine

/*
 * Turns a stream of device events into state that can be polled for one frame. Buttons and keys
 * share the press and release helpers, which change state only on a real transition, so the
 * one-frame flags last until beginFrame clears them. Touches live in a list and stay there after
 * lifting, marked ENDED, until the next beginFrame. The first finger and the left mouse button are
 * merged into one pointer, and pointerIsTouch_ remembers which of them supplies its position.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {

// A press and release within one frame leave pressed and released both true with held false, so a
// quick tap is not lost to code that polls once a frame.
void press(ButtonState& state) {
    if (state.held) return;  // a key repeat, or a press whose release was lost
    state.held = true;
    state.pressed = true;
}

void release(ButtonState& state) {
    // A release with no press before it raises no released flag.
    if (!state.held) return;
    state.held = false;
    state.released = true;
}

template <size_t N>
void clearFrameFlags(std::array<ButtonState, N>& states) {
    for (ButtonState& s : states) {
        s.pressed = false;
        s.released = false;
    }
}

// Going through release means only entries that were held report released this frame.
template <size_t N>
void releaseEvery(std::array<ButtonState, N>& states) {
    for (ButtonState& s : states)
        release(s);
}

// The accessors return references, so the fallback for an out-of-range code must outlive the call.
const ButtonState NO_BUTTON{};

}  // namespace

Input::Input(World& world) {
    (void)world;
}

// --- Frame ---

void Input::beginFrame() {
    // Runs before the loop below, which would otherwise turn ENDED touches back into STATIONARY
    // ones and keep lifted fingers alive. The remaining touches keep their order.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::ENDED; }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::STATIONARY;
        t.deltaPosition = Vector2{0.0f};
        t.beganThisFrame = false;
    }
    primaryTouchPressed_ = false;
    primaryTouchReleased_ = false;
    mouseWheel_ = 0.0f;
    clearFrameFlags(mouseButtons_);
    clearFrameFlags(keys_);
    clearFrameFlags(gamepadButtons_);
}

void Input::releaseAll() {
    // Walks a copy because endTouch writes to the entries of touches_. Passing each finger's own
    // position adds nothing to its delta.
    for (const Touch& t : std::vector<Touch>(touches_)) {
        if (t.phase != TouchPhase::ENDED) endTouch(t.fingerId, t.position);
    }
    releaseEvery(mouseButtons_);
    releaseEvery(keys_);
    releaseEvery(gamepadButtons_);
}

// --- Screen ---

void Input::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Vector2 Input::screenSize() const {
    return Vector2{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

// --- Touches ---

Touch* Input::liveTouch(int64_t fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::ENDED) return &t;
    }
    return nullptr;
}

const Touch* Input::findTouch(int64_t fingerId) const {
    const Touch* found = nullptr;
    for (const Touch& t : touches_) {
        // A live touch wins over a lifted one of the same id (the id went down again).
        if (t.fingerId == fingerId && (found == nullptr || t.phase != TouchPhase::ENDED))
            found = &t;
    }
    return found;
}

void Input::beginTouch(int64_t fingerId, Vector2 position) {
    // The old entry stays in the list as ENDED beside the new one. If it was the primary finger,
    // ending it frees that role, so the new touch takes it and the pointer reads both released and
    // pressed this frame.
    if (const Touch* old = liveTouch(fingerId)) endTouch(fingerId, old->position);
    inputKind_ = InputKind::TOUCH;
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.startPosition = position;
    t.phase = TouchPhase::BEGAN;
    t.beganThisFrame = true;
    touches_.push_back(t);
    if (!hasPrimaryTouch_) {
        hasPrimaryTouch_ = true;
        primaryTouchId_ = fingerId;
        primaryTouchPressed_ = true;
        primaryTouchPosition_ = position;
        pointerIsTouch_ = true;
    }
}

void Input::moveTouch(int64_t fingerId, Vector2 position) {
    Touch* t = liveTouch(fingerId);
    if (t == nullptr) return;
    // Sums all moves of the frame, and must precede the position update: x going 10, 14, 11 gives
    // 4 - 3 = 1.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame stays BEGAN even if it also moves.
    if (t->phase == TouchPhase::STATIONARY) t->phase = TouchPhase::MOVED;
    if (hasPrimaryTouch_ && primaryTouchId_ == fingerId) {
        primaryTouchPosition_ = position;
        pointerIsTouch_ = true;
    }
}

void Input::endTouch(int64_t fingerId, Vector2 position) {
    Touch* t = liveTouch(fingerId);
    if (t == nullptr) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::ENDED;
    if (hasPrimaryTouch_ && primaryTouchId_ == fingerId) {
        hasPrimaryTouch_ = false;
        primaryTouchReleased_ = true;
        primaryTouchPosition_ = position;
        pointerIsTouch_ = true;
    }
}

// --- Primary pointer ---

bool Input::pointerPressed() const {
    return primaryTouchPressed_ || mouseButtonPressed(MouseButton::LEFT);
}

bool Input::pointerHeld() const {
    // With a finger and the left button both down, lifting one makes pointerReleased true while
    // this stays true.
    return hasPrimaryTouch_ || mouseButtonHeld(MouseButton::LEFT);
}

bool Input::pointerReleased() const {
    return primaryTouchReleased_ || mouseButtonReleased(MouseButton::LEFT);
}

Vector2 Input::pointerPosition() const {
    return pointerIsTouch_ ? primaryTouchPosition_ : mousePosition_;
}

// --- Mouse ---

void Input::moveMouse(Vector2 position) {
    // An event repeating the same position does not switch the input kind, though it still hands
    // the pointer position to the mouse.
    if (position != mousePosition_) inputKind_ = InputKind::KEYBOARD_MOUSE;
    mousePosition_ = position;
    pointerIsTouch_ = false;
}

void Input::pressMouseButton(MouseButton button) {
    press(mouseButtons_[static_cast<size_t>(button)]);
    // Uses the last fed position, so a move must be fed before the press it belongs to.
    if (button == MouseButton::LEFT) mousePressPosition_ = mousePosition_;
    pointerIsTouch_ = false;
    inputKind_ = InputKind::KEYBOARD_MOUSE;
}

void Input::releaseMouseButton(MouseButton button) {
    release(mouseButtons_[static_cast<size_t>(button)]);
}

void Input::scrollMouseWheel(float amount) {
    mouseWheel_ += amount;
}

const ButtonState& Input::mouseButton(MouseButton button) const {
    const auto index = static_cast<size_t>(button);
    return index < mouseButtons_.size() ? mouseButtons_[index] : NO_BUTTON;
}

// --- Keyboard ---

void Input::pressKey(Key k) {
    const auto index = static_cast<size_t>(k);
    if (index < keys_.size()) press(keys_[index]);
    inputKind_ = InputKind::KEYBOARD_MOUSE;
}

void Input::releaseKey(Key k) {
    const auto index = static_cast<size_t>(k);
    if (index < keys_.size()) release(keys_[index]);
}

const ButtonState& Input::key(Key k) const {
    const auto index = static_cast<size_t>(k);
    return index < keys_.size() ? keys_[index] : NO_BUTTON;
}

// --- Gamepad ---

void Input::setGamepadConnected(bool connected) {
    if (gamepadConnected_ == connected) return;
    gamepadConnected_ = connected;
    if (!connected) {
        // Held buttons report released this frame, so game code sees them end.
        releaseEvery(gamepadButtons_);
        gamepadSticks_.fill(Vector2{0.0f});
        gamepadTriggers_.fill(0.0f);
    }
}

void Input::setGamepadStick(GamepadSide side, Vector2 value) {
    gamepadSticks_[static_cast<size_t>(side) & 1] =
        glm::clamp(value, Vector2{-1.0f}, Vector2{1.0f});
    // Measures the stick's length, not each axis: (0.25, 0.25) has length about 0.35 and counts as
    // use. Smaller values are still stored, but resting drift does not switch the input kind.
    if (glm::length(value) > GAMEPAD_IN_USE) inputKind_ = InputKind::GAMEPAD;
}

void Input::setGamepadTrigger(GamepadSide side, float value) {
    gamepadTriggers_[static_cast<size_t>(side) & 1] = clamp01(value);
    if (value > GAMEPAD_IN_USE) inputKind_ = InputKind::GAMEPAD;
}

void Input::pressGamepadButton(GamepadButton button) {
    const auto index = static_cast<size_t>(button);
    if (index < gamepadButtons_.size()) press(gamepadButtons_[index]);
    inputKind_ = InputKind::GAMEPAD;
}

void Input::releaseGamepadButton(GamepadButton button) {
    const auto index = static_cast<size_t>(button);
    if (index < gamepadButtons_.size()) release(gamepadButtons_[index]);
}

Vector2 Input::gamepadStick(GamepadSide side) const {
    return gamepadSticks_[static_cast<size_t>(side) & 1];
}

float Input::gamepadTrigger(GamepadSide side) const {
    return gamepadTriggers_[static_cast<size_t>(side) & 1];
}

const ButtonState& Input::gamepadButton(GamepadButton button) const {
    const auto index = static_cast<size_t>(button);
    return index < gamepadButtons_.size() ? gamepadButtons_[index] : NO_BUTTON;
}

}  // namespace engine

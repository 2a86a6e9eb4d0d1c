// Input state: "this frame" flags last exactly one frame, touches go through their phases, the
// primary pointer is the first finger, and out-of-range values are clamped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// One kind of button, fed and read through Input.
struct Device {
    std::string name;
    // Both act on the Input passed in, so one device can be used with a new world for every
    // script.
    std::function<void(Input&)> press, release;
    std::function<ButtonState(const Input&)> read;
};

std::vector<Device> devices() {
    return {
        {"key", [](Input& in) { in.pressKey(Key::W); }, [](Input& in) { in.releaseKey(Key::W); },
         [](const Input& in) { return in.key(Key::W); }},
        {"mouse", [](Input& in) { in.pressMouseButton(MouseButton::RIGHT); },
         [](Input& in) { in.releaseMouseButton(MouseButton::RIGHT); },
         [](const Input& in) { return in.mouseButton(MouseButton::RIGHT); }},
        {"gamepad",
         [](Input& in) {
             // Connecting is part of the press, so a new world has its pad before the first
             // button. A repeated press connects it again, which must neither drop the held button
             // nor make it count as newly pressed.
             in.setGamepadConnected(true);
             in.pressGamepadButton(GamepadButton::A);
         },
         [](Input& in) { in.releaseGamepadButton(GamepadButton::A); },
         [](const Input& in) { return in.gamepadButton(GamepadButton::A); }},
        {"pointer by mouse", [](Input& in) { in.pressMouseButton(MouseButton::LEFT); },
         [](Input& in) { in.releaseMouseButton(MouseButton::LEFT); },
         [](const Input& in) {
             // Built in the order held, pressed, released, the same order the scripts list their
             // expected states in.
             return ButtonState{in.pointerHeld(), in.pointerPressed(), in.pointerReleased()};
         }},
    };
}

// Records, per frame, whether each hook saw the key pressed this frame.
struct PressWatcher : ComponentT<PressWatcher> {
    // Hook names in the order they ran; it is never cleared, so a later frame that sees the press
    // would make it longer.
    std::vector<std::string> seen;
    void note(const char* hook) {
        if (world().system<Input>().keyPressed(Key::R)) seen.push_back(hook);
    }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
};

// What a script feeds in one frame. PRESS_AND_RELEASE is a tap that begins and ends before the
// step.
enum Feed { NOTHING, PRESS, RELEASE, PRESS_AND_RELEASE };

// One row of the button test. The two lists go together by index, so every entry in frames needs
// one in expected.
struct Script {
    const char* name;
    std::vector<Feed> frames;
    std::vector<ButtonState> expected;  // {held, pressed, released} after each frame
};

}  // namespace

TEST(Input, PressedAndReleasedLastOneFrameForEveryKindOfButton) {
    // In the repeated press the second PRESS gives {true, false, false}: a button already down
    // stays held without being pressed anew. A release with nothing held raises no flag at all.
    const std::vector<Script> scripts = {
        {"press, hold, release",
         {PRESS, NOTHING, RELEASE, NOTHING},
         {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"tap within one frame",
         {PRESS_AND_RELEASE, NOTHING},
         {{false, true, true}, {false, false, false}}},
        {"repeated press while held",
         {PRESS, PRESS, RELEASE},
         {{true, true, false}, {true, false, false}, {false, false, true}}},
        {"release without a press", {RELEASE}, {{false, false, false}}},
    };
    for (const Device& device : devices()) {
        for (const Script& script : scripts) {
            // A new world for every pair of device and script, so that no button left down by one
            // script reaches the next.
            World world;
            Input& input = world.system<Input>();
            for (size_t f = 0; f < script.frames.size(); ++f) {
                // Starts the frame by dropping the last one's flags, so it has to come before the
                // feeding; called after it, it would wipe the new press.
                input.beginFrame();
                const Feed feed = script.frames[f];
                // PRESS_AND_RELEASE passes both conditions, press first. The tap therefore ends up
                // not held but both pressed and released: {false, true, true}.
                if (feed == PRESS || feed == PRESS_AND_RELEASE) device.press(input);
                if (feed == RELEASE || feed == PRESS_AND_RELEASE) device.release(input);
                world.step(1.0 / 60);
                // Read after the step, so this also checks that stepping the world leaves the
                // frame's flags alone until the next beginFrame.
                const ButtonState s = device.read(input);
                const ButtonState& e = script.expected[f];
                SCOPED_TRACE(device.name + ", " + script.name + ", frame " + std::to_string(f));
                EXPECT_EQ(s.held, e.held);
                EXPECT_EQ(s.pressed, e.pressed);
                EXPECT_EQ(s.released, e.released);
            }
        }
    }
}

TEST(Input, APressFedBeforeAStepIsSeenByEveryHookOfThatStepOnly) {
    World world;
    Input& input = world.system<Input>();
    auto* watcher = world.createObject("watcher")->addComponent<PressWatcher>();
    world.step(0.02);  // the watcher starts
    input.beginFrame();
    input.pressKey(Key::R);
    world.step(0.02);
    // Each name appears once, so this also relies on a step of 0.02 seconds running exactly one
    // fixed update.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"fixedUpdate", "update", "lateUpdate"}));
    // Nothing is fed in this frame. The pressed flag goes while the key, never released, stays
    // held.
    input.beginFrame();
    world.step(0.02);
    EXPECT_EQ(watcher->seen.size(), 3u) << "the next frame no longer sees it";
    EXPECT_TRUE(input.keyHeld(Key::R));
}

TEST(Input, TouchesGoThroughTheirPhasesAndTheFirstFingerIsThePointer) {
    World world;
    Input& input = world.system<Input>();
    // Dereferences the result unchecked, so it may only be asked about a finger that is down or
    // was lifted in this frame.
    const auto phaseOf = [&](int64_t id) { return input.findTouch(id)->phase; };

    input.beginFrame();
    input.beginTouch(1, {10, 10});
    EXPECT_EQ(phaseOf(1), TouchPhase::BEGAN);
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());

    // Finger 1 gets no event in this frame, and that alone takes it from BEGAN to STATIONARY.
    input.beginFrame();
    input.beginTouch(2, {500, 300});
    EXPECT_EQ(phaseOf(1), TouchPhase::STATIONARY);
    EXPECT_EQ(phaseOf(2), TouchPhase::BEGAN);
    EXPECT_FALSE(input.pointerPressed()) << "a second finger is not the pointer";
    EXPECT_EQ(input.pointerPosition(), Vector2(10, 10));

    input.beginFrame();
    input.moveTouch(1, {15, 12});
    // Two moves in one frame add up: from (10, 10) to (20, 15) the delta is (10, 5), not the (5,
    // 3) of the last move. The start position stays where the finger came down.
    input.moveTouch(1, {20, 15});
    EXPECT_EQ(phaseOf(1), TouchPhase::MOVED);
    EXPECT_EQ(input.findTouch(1)->deltaPosition, Vector2(10, 5));
    EXPECT_EQ(input.findTouch(1)->startPosition, Vector2(10, 10));
    EXPECT_EQ(input.pointerPosition(), Vector2(20, 15));

    input.beginFrame();
    // The lift carries a last position, which the pointer takes too. The touch stays in the list
    // for this frame, so two are still counted.
    input.endTouch(1, {22, 15});
    EXPECT_EQ(phaseOf(1), TouchPhase::ENDED);
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vector2(22, 15));
    EXPECT_EQ(input.touchCount(), 2u);

    input.beginFrame();
    EXPECT_EQ(input.findTouch(1), nullptr) << "a lifted finger is gone the frame after";
    EXPECT_FALSE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld()) << "the remaining finger never becomes the pointer";
    ASSERT_EQ(input.touchCount(), 1u);
    EXPECT_EQ(input.touches()[0].fingerId, 2);

    input.beginFrame();
    // Finger 2 is still down, yet the new finger becomes the pointer: the role was free since
    // finger 1 went, and it goes to a touch that begins, not to one already there.
    input.beginTouch(3, {100, 100});
    input.endTouch(3, {101, 100});  // a tap shorter than a frame
    const Touch* tap = input.findTouch(3);
    ASSERT_NE(tap, nullptr);
    // The phase keeps just the latest state, here ENDED, so this flag is what still tells that the
    // touch also began in this frame.
    EXPECT_TRUE(tap->beganThisFrame);
    EXPECT_EQ(tap->phase, TouchPhase::ENDED);
    EXPECT_TRUE(input.pointerPressed() && input.pointerReleased() && !input.pointerHeld());

    input.beginFrame();
    // Takes the pointer's position over even though finger 2 has not been lifted.
    input.moveMouse({300, 200});
    EXPECT_EQ(input.pointerPosition(), Vector2(300, 200)) << "the mouse was used last";
}

TEST(Input, ReleasesEverythingWhenFocusIsLostOrTheGamepadGoes) {
    World world;
    Input& input = world.system<Input>();
    input.beginFrame();
    input.pressKey(Key::SPACE);
    input.beginTouch(4, {50, 60});
    input.setGamepadConnected(true);
    input.pressGamepadButton(GamepadButton::START);
    input.setGamepadStick(GamepadSide::LEFT, {0.5f, -0.25f});
    input.setGamepadTrigger(GamepadSide::RIGHT, 0.75f);

    // Puts the presses in an earlier frame, so what is checked next are releases of things already
    // held.
    input.beginFrame();
    // Lifts key, touch and gamepad button in one call and reports them as released, so code that
    // waits for a release still gets one.
    input.releaseAll();
    EXPECT_TRUE(input.keyReleased(Key::SPACE));
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.findTouch(4)->phase, TouchPhase::ENDED);
    EXPECT_TRUE(input.gamepadButtonReleased(GamepadButton::START));

    input.beginFrame();
    // The pad is still connected after releaseAll. Pressed and unplugged within one frame, the
    // button must still report its release.
    input.pressGamepadButton(GamepadButton::X);
    input.setGamepadConnected(false);
    EXPECT_TRUE(input.gamepadButtonReleased(GamepadButton::X));
    // Stick and trigger were last set two frames ago; without a reset they would go on reading
    // (0.5, -0.25) and 0.75 with no pad there.
    EXPECT_EQ(input.gamepadStick(GamepadSide::LEFT), Vector2(0.0f));
    EXPECT_EQ(input.gamepadTrigger(GamepadSide::RIGHT), 0.0f);
}

TEST(Input, ClampsValuesOutsideTheirLimits) {
    World world;
    Input& input = world.system<Input>();
    input.setGamepadConnected(true);
    // The axes are clamped one by one, so (3, -2) becomes (1, -1); scaling the vector to length
    // one would give about (0.83, -0.55).
    input.setGamepadStick(GamepadSide::RIGHT, {3.0f, -2.0f});
    input.setGamepadTrigger(GamepadSide::LEFT, 1.5f);
    // Triggers run from 0 to 1, unlike the stick's axes, so a negative value ends at 0 and not at
    // -1.
    input.setGamepadTrigger(GamepadSide::RIGHT, -1.0f);
    // Width and height are each raised to at least 1, the zero as well as the negative one.
    input.setScreenSize(0, -5);
    EXPECT_EQ(input.gamepadStick(GamepadSide::RIGHT), Vector2(1.0f, -1.0f));
    EXPECT_EQ(input.gamepadTrigger(GamepadSide::LEFT), 1.0f);
    EXPECT_EQ(input.gamepadTrigger(GamepadSide::RIGHT), 0.0f);
    EXPECT_EQ(input.screenSize(), Vector2(1.0f, 1.0f));
    EXPECT_FALSE(input.keyHeld(static_cast<Key>(KEY_COUNT + 7))) << "codes past the table read up";
    input.pressKey(static_cast<Key>(KEY_COUNT + 7));  // ignored, not written past the table
}

TEST(Input, TheInputInUseIsWhatThePlayerTouchedLast) {
    World world;
    Input& in = world.system<Input>();
    EXPECT_EQ(in.inputKind(), InputKind::KEYBOARD_MOUSE);
    struct Step {
        const char* what;
        std::function<void(Input&)> use;
        InputKind after;
    };
    // The steps share one Input and build on each other: a step that must change nothing expects
    // the kind left by the one before, so reordering them changes what they test.
    const std::vector<Step> steps = {
        {"a finger",
         [](Input& i) {
             // This finger is never lifted; the later steps show that a touch still down does not
             // hold on to the input kind.
             i.beginTouch(1, {10, 10});
         },
         InputKind::TOUCH},
        {"a stick barely off centre",
         [](Input& i) {
             // Too small a push to count as use, while 0.8 below is enough: the threshold lies
             // between the two.
             i.setGamepadStick(GamepadSide::LEFT, {0.2f, 0});
         },
         InputKind::TOUCH},
        {"a stick pushed",
         [](Input& i) {
             i.setGamepadStick(GamepadSide::LEFT, {0.8f, 0});
         },
         InputKind::GAMEPAD},
        {"the mouse where it was", [](Input& i) { i.moveMouse(i.mousePosition()); },
         InputKind::GAMEPAD},
        {"the mouse moved",
         [](Input& i) {
             // Has to differ from where the mouse already is, because the step before shows that a
             // move to the same place does not count.
             i.moveMouse({50, 60});
         },
         InputKind::KEYBOARD_MOUSE},
        {"a gamepad button", [](Input& i) { i.pressGamepadButton(GamepadButton::A); },
         InputKind::GAMEPAD},
        {"a key", [](Input& i) { i.pressKey(Key::R); }, InputKind::KEYBOARD_MOUSE},
        {"a trigger", [](Input& i) { i.setGamepadTrigger(GamepadSide::RIGHT, 1.0f); },
         InputKind::GAMEPAD},
    };
    for (const Step& step : steps) {
        // The kind outlasts the frame: the barely moved stick still finds TOUCH from the step
        // before.
        in.beginFrame();
        step.use(in);
        EXPECT_EQ(in.inputKind(), step.after) << step.what;
    }
}

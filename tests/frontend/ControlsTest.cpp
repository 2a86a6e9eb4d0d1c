// Keyboard, mouse and gamepad on the on-screen joysticks and buttons, and SDL's events turned
// into the engine's input.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/ControlMapper.h"
#include "frontend/InputFeeder.h"
#include "platform/settings/DesktopSettings.h"

using namespace engine;
using frontend::ControlMapper;
using frontend::GameActions;

namespace {

// A 1280 x 720 screen with the two joysticks in the lower corners, a pause button at the top
// and the survivor in the middle of the picture (10 pixels a world unit).
class Controls : public ::testing::Test {
  protected:
    World world;
    Input& input = world.system<Input>();
    EventSystem& events = world.system<EventSystem>();
    ControlMapper mapper;
    GameActions actions;
    ScrollRect* left = nullptr;
    ScrollRect* right = nullptr;
    Button* pause = nullptr;
    Button* reload = nullptr;
    int reloads = 0, pauses = 0, pauseClicks = 0, reloadClicks = 0;

    void SetUp() override {
        input.setScreenSize(1280, 720);
        GameObject* root = world.createObject("display");
        root->addComponent<Canvas>()->referenceResolution = {1280.0f, 720.0f};
        left = joystick(root, {40, 30});
        right = joystick(root, {1040, 30});
        pause = widget(root, {1200, 640}, {60, 60})->addComponent<Button>();
        reload = widget(root, {1100, 300}, {60, 60})->addComponent<Button>();
        pause->onClick.addListener([this] { ++pauseClicks; });
        reload->onClick.addListener([this] { ++reloadClicks; });
        world.createObject("survivor")->setTag("Player");
        actions.reload = [this] { ++reloads; };
        actions.pause = [this] { ++pauses; };
    }

    GameObject* widget(GameObject* parent, Vector2 min, Vector2 size) {
        GameObject* o = world.createObject("widget", parent);
        auto* r = o->addComponent<RectTransform>();
        r->setAnchors(Vector2{0.0f}, Vector2{0.0f});
        r->setPivot(Vector2{0.0f});
        r->setSizeDelta(size);
        r->setAnchoredPosition(min);
        o->addComponent<Image>();
        return o;
    }

    // A 200 x 200 frame with an 80 x 80 knob: 60 pixels of travel each way.
    ScrollRect* joystick(GameObject* parent, Vector2 min) {
        GameObject* frame = widget(parent, min, {200, 200});
        auto* scroll = frame->addComponent<ScrollRect>();
        scroll->movementType = ScrollRect::MovementType::CLAMPED;
        scroll->returnToRest = true;
        scroll->elasticity = 0.0f;
        GameObject* knob = world.createObject("knob", frame);
        auto* knobRect = knob->addComponent<RectTransform>();
        knobRect->setSizeDelta({80, 80});
        knobRect->setAnchoredPosition({0, 0});
        knob->addComponent<Image>()->raycastTarget = false;
        return scroll;
    }

    bool mouseInUse = true;  // the mouse was used after the last touch

    void frame(const std::function<void(Input&)>& feed = {}) {
        input.beginFrame();
        if (feed) feed(input);
        events.process();
        const auto project = [](const Vector3& p, Vector2& pixel) {
            pixel = {640.0f + p.x * 10.0f, 360.0f - p.z * 10.0f};
            return true;
        };
        mapper.apply(world, mouseInUse, project, actions, 720);
        world.step(1.0 / 60.0);
    }

    static Vector2 value(const ScrollRect* stick) {
        if (!stick->isDragging()) return Vector2{0.0f};
        return (Vector2{0.5f} - stick->normalizedPosition()) * 2.0f;
    }
};

void expectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(Controls, KeysPushTheLeftJoystickAndLetItGo) {
    mouseInUse = false;
    frame([](Input& in) {
        in.pressKey(Key::W);
        in.pressKey(Key::D);
    });
    expectNear(value(left), {1.0f, 1.0f});
    frame([](Input& in) { in.releaseKey(Key::D); });
    expectNear(value(left), {0.0f, 1.0f});
    frame([](Input& in) {
        in.releaseKey(Key::W);
        in.pressKey(Key::LEFT);
        in.pressKey(Key::DOWN);
    });
    expectNear(value(left), {-1.0f, -1.0f});
    frame([](Input& in) {
        in.releaseKey(Key::LEFT);
        in.releaseKey(Key::DOWN);
    });
    EXPECT_FALSE(left->isDragging());
    frame();
    expectNear(left->normalizedPosition(), {0.5f, 0.5f});
    EXPECT_FALSE(right->isDragging());
}

TEST_F(Controls, TheMouseAimsFromTheSurvivorAndFiresWithTheLeftButton) {
    frame([](Input& in) { in.moveMouse({900.0f, 360.0f}); });  // right of the survivor
    expectNear(value(right), {ControlMapper::AIM_ONLY, 0.0f});
    frame([](Input& in) { in.pressMouseButton(MouseButton::LEFT); });
    expectNear(value(right), {1.0f, 0.0f});
    frame([](Input& in) { in.moveMouse({640.0f, 100.0f}); });  // below it
    expectNear(value(right), {0.0f, -1.0f});
    frame([](Input& in) { in.releaseMouseButton(MouseButton::LEFT); });
    expectNear(value(right), {0.0f, -ControlMapper::AIM_ONLY});

    // A click on a button presses the button and fires nothing.
    frame([](Input& in) {
        in.moveMouse({1230.0f, 670.0f});
        in.pressMouseButton(MouseButton::LEFT);
    });
    EXPECT_LT(glm::length(value(right)), 0.5f);
    frame([](Input& in) { in.releaseMouseButton(MouseButton::LEFT); });
    EXPECT_EQ(pauseClicks, 1);
    // A button hidden for the touch controls takes no click from the mouse, which fires.
    reload->gameObject().getComponent<Image>()->color.a = 0.0f;
    frame([](Input& in) {
        in.moveMouse({1130.0f, 330.0f});
        in.pressMouseButton(MouseButton::LEFT);
    });
    EXPECT_GT(glm::length(value(right)), 0.9f);
    frame([](Input& in) { in.releaseMouseButton(MouseButton::LEFT); });
    EXPECT_EQ(reloadClicks, 0);
    // With no joysticks in play (a menu), a clear picture is a control like any other (a
    // switch's whole row): the mouse clicks it.
    left->gameObject().setActive(false);
    right->gameObject().setActive(false);
    frame([](Input& in) { in.pressMouseButton(MouseButton::LEFT); });
    frame([](Input& in) { in.releaseMouseButton(MouseButton::LEFT); });
    EXPECT_EQ(reloadClicks, 1);
    right->gameObject().setActive(true);
    left->gameObject().setActive(true);
    // A touch player's right joystick is left alone.
    mouseInUse = false;
    frame();
    EXPECT_FALSE(right->isDragging());
}

TEST_F(Controls, AFingerOnAJoystickKeepsIt) {
    frame([](Input& in) { in.beginTouch(7, {140.0f, 130.0f}); });
    frame([](Input& in) {
        in.moveTouch(7, {110.0f, 130.0f});
        in.pressKey(Key::D);
    });
    expectNear(value(left), {-0.5f, 0.0f});
    frame([](Input& in) { in.endTouch(7, {110.0f, 130.0f}); });
    expectNear(value(left), {1.0f, 0.0f});  // the key takes over once the finger is gone
}

TEST_F(Controls, TheGamepadMovesAimsFiresAndWorksTheMenus) {
    frame([](Input& in) {
        in.setGamepadConnected(true);
        in.setGamepadStick(GamepadSide::LEFT, {0.1f, 0.2f});  // inside the dead zone
        in.setGamepadStick(GamepadSide::RIGHT, {0.0f, 1.0f});
    });
    EXPECT_FALSE(left->isDragging());
    expectNear(value(right), {0.0f, ControlMapper::AIM_ONLY});
    frame([](Input& in) {
        in.setGamepadStick(GamepadSide::LEFT, {-1.0f, 0.0f});
        in.setGamepadStick(GamepadSide::RIGHT, {0.0f, 0.0f});
        in.setGamepadTrigger(GamepadSide::RIGHT, 1.0f);
    });
    expectNear(value(left), {-1.0f, 0.0f});
    expectNear(value(right), {0.0f, 1.0f});  // fires along the last aim

    frame([](Input& in) {
        in.pressGamepadButton(GamepadButton::X);
        in.pressGamepadButton(GamepadButton::START);
    });
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(pauses, 1);

    // The d-pad's first press picks the top-left button (pause is the topmost), then moves.
    const auto press = [this](GamepadButton b) {
        frame([b](Input& in) { in.pressGamepadButton(b); });
        frame([b](Input& in) { in.releaseGamepadButton(b); });
    };
    press(GamepadButton::DPAD_DOWN);
    press(GamepadButton::A);
    EXPECT_EQ(pauseClicks, 1);
    press(GamepadButton::DPAD_DOWN);
    press(GamepadButton::A);
    EXPECT_EQ(reloadClicks, 1);
    EXPECT_EQ(pauseClicks, 1);

    // B is the game's way back, whatever buttons the screen shows (the screens decide what
    // back does); Start pauses and B never does.
    int backs = 0;
    actions.back = [&backs] { ++backs; };
    GameObject* resume = widget(pause->gameObject().parent(), {500, 300}, {200, 60});
    int resumes = 0;
    resume->addComponent<Button>()->onClick.addListener([&resumes] { ++resumes; });
    world.createObject("label", resume)->addComponent<Text>()->text = "Resume";
    press(GamepadButton::B);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(resumes, 0) << "a label was taken for the way back";
    EXPECT_EQ(pauses, 1);
}

TEST_F(Controls, TheGamepadFocusSkipsButtonsUnderAnotherScreen) {
    input.setGamepadConnected(true);
    const auto press = [this](GamepadButton b) {
        frame([b](Input& in) { in.pressGamepadButton(b); });
        frame([b](Input& in) { in.releaseGamepadButton(b); });
    };
    // A board over the right half: its one button, and the reload button hidden beneath it.
    GameObject* board = widget(pause->gameObject().parent(), {900, 0}, {380, 720});
    int boardClicks = 0;
    widget(board, {100, 300}, {100, 60})
        ->addComponent<Button>()
        ->onClick.addListener([&boardClicks] { ++boardClicks; });
    for (const GamepadButton step :
         {GamepadButton::DPAD_DOWN, GamepadButton::DPAD_DOWN, GamepadButton::DPAD_UP}) {
        press(step);
        press(GamepadButton::A);
    }
    EXPECT_EQ(boardClicks, 3) << "the board's button is the only one to focus";
    EXPECT_EQ(reloadClicks + pauseClicks, 0);
}

TEST(InputFeeder, MapsWindowEventsToDrawablePixelsWithYUp) {
    World world;
    Input& input = world.system<Input>();
    frontend::InputFeeder feeder;
    input.beginFrame();
    feeder.setSurface(input, 640, 360, 1280, 720);  // a high-DPI window
    EXPECT_EQ(input.screenWidth(), 1280);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    feeder.feed(input, e);
    EXPECT_EQ(input.mousePosition(), Vector2(20.0f, 680.0f));
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 320;
    e.button.y = 180;
    feeder.feed(input, e);
    EXPECT_TRUE(input.mouseButtonPressed(MouseButton::LEFT));
    EXPECT_EQ(input.mousePosition(), Vector2(640.0f, 360.0f));

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    feeder.feed(input, e);
    EXPECT_TRUE(input.keyHeld(Key::W));

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    feeder.feed(input, e);
    e.tfinger.fingerId = 4;
    e.tfinger.x = 0.75f;
    feeder.feed(input, e);
    ASSERT_EQ(input.touchCount(), 2u);
    EXPECT_EQ(input.findTouch(3)->position, Vector2(320.0f, 180.0f));
    EXPECT_FALSE(feeder.mouseInUse());

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feeder.feed(input, e);
    EXPECT_FALSE(input.keyHeld(Key::W));
    EXPECT_FALSE(input.mouseButtonHeld(MouseButton::LEFT));
}

TEST_F(Controls, ReboundKeysAndButtonsTakeEffectAtOnceAndTheOldOnesStop) {
    mouseInUse = false;
    platform::settings::Settings s;
    using platform::settings::Action;
    ASSERT_TRUE(s.bindKey(Action::RELOAD, Key::T));
    ASSERT_TRUE(s.bindKey(Action::MOVE_UP, Key::UP));  // the arrow now moves only up, as bound
    ASSERT_TRUE(s.bindButton(Action::RELOAD, GamepadButton::Y));
    mapper.setSettings(s);
    const auto tap = [this](Key key) {
        frame([key](Input& in) { in.pressKey(key); });
        frame([key](Input& in) { in.releaseKey(key); });
    };
    tap(Key::R);
    EXPECT_EQ(reloads, 0) << "the old key does nothing";
    tap(Key::T);
    EXPECT_EQ(reloads, 1);
    frame([](Input& in) {
        in.setGamepadConnected(true);
        in.pressGamepadButton(GamepadButton::X);
    });
    EXPECT_EQ(reloads, 1);
    frame([](Input& in) { in.pressGamepadButton(GamepadButton::Y); });
    EXPECT_EQ(reloads, 2);
    frame([](Input& in) { in.setGamepadConnected(false); });

    // The knobs follow the rebound keys: W no longer moves, the up arrow does.
    frame([](Input& in) { in.pressKey(Key::W); });
    EXPECT_FALSE(left->isDragging());
    frame([](Input& in) {
        in.releaseKey(Key::W);
        in.pressKey(Key::UP);
    });
    expectNear(value(left), {0.0f, 1.0f});
    frame([](Input& in) { in.releaseKey(Key::UP); });

    // The aiming keys turn the right knob, the fire key pushes it fully.
    frame([](Input& in) { in.pressKey(Key::L); });
    expectNear(value(right), {ControlMapper::AIM_ONLY, 0.0f});
    frame([](Input& in) { in.pressKey(Key::SPACE); });
    expectNear(value(right), {1.0f, 0.0f});
}

TEST_F(Controls, WithMouseAimOffTheMouseLeavesTheRightJoystickAlone) {
    platform::settings::Settings s;
    s.mouseAim = false;
    mapper.setSettings(s);
    frame([](Input& in) {
        in.moveMouse({900.0f, 360.0f});
        in.pressMouseButton(MouseButton::LEFT);
    });
    EXPECT_FALSE(right->isDragging());
}

TEST_F(Controls, InMenusTheMenuKeysMoveTheHighlightAndSelect) {
    // No joystick in play: a menu is in front.
    left->gameObject().setActive(false);
    right->gameObject().setActive(false);
    const auto tap = [this](Key key) {
        frame([key](Input& in) { in.pressKey(key); });
        frame([key](Input& in) { in.releaseKey(key); });
    };
    tap(Key::DOWN);  // the first press picks the top-left button: pause
    tap(Key::RETURN);
    EXPECT_EQ(pauseClicks, 1);
    tap(Key::DOWN);
    tap(Key::RETURN);
    EXPECT_EQ(reloadClicks, 1);

    // Rebound, the old select key does nothing.
    platform::settings::Settings s;
    ASSERT_TRUE(s.bindKey(platform::settings::Action::MENU_SELECT, Key::E));
    mapper.setSettings(s);
    tap(Key::RETURN);
    EXPECT_EQ(reloadClicks, 1);
    tap(Key::E);
    EXPECT_EQ(reloadClicks, 2);
}

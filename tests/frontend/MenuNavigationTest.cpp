// The game's own screens worked with the keyboard and with the gamepad alone, through the
// control mapper as the window runs it: every screen and popup lets the highlight reach its
// controls, press them and leave. One table of screens, played once with each input.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "app/ScreenStack.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "frontend/ControlMapper.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "support/GameWorld.h"

using engine::GamepadButton;
using engine::Key;
using frontend::ControlMapper;
using testing_support::GameWorld;

namespace {

// Plays each case in a new game: a Player feeds input frame by frame, and the case then checks
// which scene objects are shown and where the highlight stands. Cases speak only in Steps, which
// the Player turns into keys or gamepad buttons by its Way, so one table serves all three inputs.
// Every case begins on the main menu and has to walk to the screen it is about. The joystick test
// uses the same Player, but after starting the game it feeds raw keys and mouse events through
// frame().
constexpr const char* MAIN_MENU = "MenuScene/MainMenu";
constexpr const char* PAUSE_MENU = "MenuScene/PauseMenu";
constexpr const char* POPUP = "Popups/PopupMessageManager/PopupMessagePanel";
constexpr const char* RESULTS = "Overlay/MiniGamePanel/GameOverPanel";
constexpr const char* OPTIONS = "Overlay/MiniGamePanel/OptionsPanel";

// The two keyboard ways differ only in SELECT, which is Return for KEYS and Space for
// SPACE_AND_KEYS.
enum class Way { KEYS, SPACE_AND_KEYS, GAMEPAD };
enum class Step { UP, DOWN, LEFT, RIGHT, SELECT, BACK, PAUSE };

// The real game with the control mapper in the window's order: events, mapper, step.
class Player {
  public:
    // The actions have to be set before seconds() runs, since every frame hands them to the
    // mapper. They capture this, so a Player must stay at the address where it was built.
    explicit Player(Way way) : way_(way) {
        actions_.back = [this] { g.game.app->goBack(); };
        actions_.pause = [this] { g.game.app->pauseOrResume(); };
        if (way_ == Way::GAMEPAD) g.world.system<engine::Input>().setGamepadConnected(true);
        seconds(0.5);  // the main menu is up
    }

    GameWorld g;
    ControlMapper mapper;

    // Input is fed after beginFrame() and before the event system and the mapper run, so a press
    // belongs to the frame that is about to be stepped. Without a feed the frame passes with no
    // new event, and a key pressed earlier stays down until some later feed releases it.
    void frame(const std::function<void(engine::Input&)>& feed = {}) {
        auto& input = g.world.system<engine::Input>();
        input.beginFrame();
        if (feed) feed(input);
        g.world.system<engine::EventSystem>().process();
        mapper.apply(g.world, mouseInUse, project, actions_, 720);
        g.world.step(GameWorld::FRAME);
    }
    bool mouseInUse = false;
    // The survivor on the screen; by default nowhere in view.
    ControlMapper::Projector project = [](const engine::Vector3&, engine::Vector2&) {
        return false;
    };
    // Adding 0.5 before the cut to int rounds to the nearest whole frame. If FRAME were 1/60, 0.2
    // s would give 12.5, cut to 12; without the 0.5 a quotient of 11.999 would lose a frame.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / GameWorld::FRAME + 0.5); ++i)
            frame();
    }
    // Presses and releases the input of `step` in this player's way.
    void press(Step step) {
        // The input goes down in one frame and up in the next, so each press steps the world twice
        // and two equal steps in a row count as two presses instead of one long hold.
        if (way_ == Way::GAMEPAD) {
            const GamepadButton b = button(step);
            frame([b](engine::Input& in) { in.pressGamepadButton(b); });
            frame([b](engine::Input& in) { in.releaseGamepadButton(b); });
        } else {
            const Key k = key(step);
            frame([k](engine::Input& in) { in.pressKey(k); });
            frame([k](engine::Input& in) { in.releaseKey(k); });
        }
    }
    void press(std::initializer_list<Step> steps) {
        for (const Step s : steps)
            press(s);
    }
    bool shown(const char* path) const { return g.object(path)->activeInHierarchy(); }
    // Gives the highlighted control's object, or null while nothing is highlighted, so that it can
    // be compared by address with what g.object() finds.
    const engine::GameObject* focusedObject() const {
        const engine::Component* c = mapper.focused();
        return c != nullptr ? &c->gameObject() : nullptr;
    }
    // Moves the highlight with `step` until it is on `path`; false when it never gets there.
    bool focusOn(const std::string& path, Step step) {
        // Only one direction is repeated, so the target must lie that way from wherever the
        // highlight starts; a path with a corner takes two calls, as on the way to the
        // leaderboards. If the highlight is already there, nothing is pressed.
        const engine::GameObject* target = g.object(path);
        if (focusedObject() == nullptr) press(Step::DOWN);  // the first press picks a control
        // Twelve presses at most, so a highlight that is stuck or runs in a circle ends in false
        // and not in an endless loop.
        for (int i = 0; i < 12 && focusedObject() != target; ++i)
            press(step);
        // Compared once more because the twelfth press may be the one that arrives.
        return focusedObject() == target;
    }

  private:
    GamepadButton button(Step step) const {
        switch (step) {
            case Step::UP:
                return GamepadButton::DPAD_UP;
            case Step::DOWN:
                return GamepadButton::DPAD_DOWN;
            case Step::LEFT:
                return GamepadButton::DPAD_LEFT;
            case Step::RIGHT:
                return GamepadButton::DPAD_RIGHT;
            case Step::SELECT:
                return GamepadButton::A;
            case Step::BACK:
                return GamepadButton::B;
            case Step::PAUSE:
                return GamepadButton::START;
        }
        // Reached only by a value outside the enum, as every Step returns above.
        return GamepadButton::A;
    }
    Key key(Step step) const {
        switch (step) {
            case Step::UP:
                return Key::UP;
            case Step::DOWN:
                return Key::DOWN;
            case Step::LEFT:
                return Key::LEFT;
            case Step::RIGHT:
                return Key::RIGHT;
            case Step::SELECT:
                return way_ == Way::SPACE_AND_KEYS ? Key::SPACE : Key::RETURN;
            case Step::BACK:
                return Key::ESCAPE;
            case Step::PAUSE:
                return Key::P;
        }
        return Key::RETURN;
    }

    Way way_;
    frontend::GameActions actions_;
};

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, so the
// calling case still runs on and may report further failures.
void startSurvival(Player& p) {
    ASSERT_TRUE(p.focusOn("MenuScene/MainMenu/Survival", Step::RIGHT));
    p.press(Step::SELECT);
    // The game gets a second of frames to start before it is asked whether it runs.
    p.seconds(1.0);
    ASSERT_TRUE(p.g.game.app->isGameRunning());
}

void loseSurvival(Player& p) {
    startSurvival(p);
    // The game is lost by one hit of 1000 and not by play, so the outcome does not hang on what
    // the enemies do.
    p.g.game.survivor.health->hitPlayer(1000);
    // Whatever passes between the death and the results panel has to fit into these seven seconds.
    p.seconds(7.0);
    ASSERT_TRUE(p.shown(RESULTS));
}

// A case receives a Player that stands on the main menu. The name appears in the trace of each
// failure.
struct Case {
    const char* name;
    std::function<void(Player&)> play;  // opens the screen, works it, checks where it led
};

const std::vector<Case>& cases() {
    // Built on the first call and shared by the runs of all inputs. The lambdas capture nothing,
    // so no state passes from one run to the next.
    static const std::vector<Case> table = {
        {"the main menu starts a survival game", [](Player& p) { startSurvival(p); }},
        {"back on the main menu asks before quitting; back again stays",
         [](Player& p) {
             p.press(Step::BACK);
             ASSERT_TRUE(p.shown(POPUP));
             p.press(Step::BACK);
             EXPECT_FALSE(p.shown(POPUP));
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
        {"the quit question's No is reached and pressed",
         [](Player& p) {
             p.press(Step::BACK);
             // No is sought with RIGHT here and Yes with LEFT in the pause menu's case, so either
             // search succeeds whichever of the two answers the first press picks.
             ASSERT_TRUE(p.focusOn(std::string(POPUP) + "/Box/YesNo/No", Step::RIGHT));
             p.press(Step::SELECT);
             EXPECT_FALSE(p.shown(POPUP));
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
        {"pause, then back resumes",
         [](Player& p) {
             startSurvival(p);
             p.press(Step::PAUSE);
             ASSERT_TRUE(p.shown(PAUSE_MENU));
             EXPECT_EQ(p.g.world.timeScale(), 0.0);
             // The time scale is 0 at this point, so the menu must answer input while game time
             // stands still.
             p.press(Step::BACK);
             EXPECT_FALSE(p.shown(PAUSE_MENU));
             EXPECT_EQ(p.g.world.timeScale(), 1.0);
         }},
        {"the pause control pauses and resumes",
         [](Player& p) {
             startSurvival(p);
             p.press(Step::PAUSE);
             ASSERT_TRUE(p.shown(PAUSE_MENU));
             p.press(Step::PAUSE);
             EXPECT_FALSE(p.shown(PAUSE_MENU));
             EXPECT_TRUE(p.g.game.app->isGameRunning());
         }},
        {"the pause menu leads to the main menu through its question",
         [](Player& p) {
             startSurvival(p);
             p.press(Step::PAUSE);
             ASSERT_TRUE(p.focusOn("MenuScene/PauseMenu/ReturnMainMenu", Step::DOWN));
             p.press(Step::SELECT);
             ASSERT_TRUE(p.shown(POPUP));
             ASSERT_TRUE(p.focusOn(std::string(POPUP) + "/Box/YesNo/Yes", Step::LEFT));
             p.press(Step::SELECT);
             p.seconds(0.2);
             EXPECT_TRUE(p.shown(MAIN_MENU));
             // Asks the scene's own switch: the game has to be turned off, not merely covered by
             // the menu.
             EXPECT_FALSE(p.g.game.gameScene->activeSelf());
         }},
        {"the results' Play again starts a new game",
         [](Player& p) {
             loseSurvival(p);
             ASSERT_TRUE(p.focusOn(std::string(RESULTS) + "/PlayAgain", Step::RIGHT));
             p.press(Step::SELECT);
             p.seconds(0.5);
             EXPECT_FALSE(p.shown(RESULTS));
             EXPECT_TRUE(p.g.game.app->isGameRunning());
         }},
        {"back leaves the results for the main menu",
         [](Player& p) {
             loseSurvival(p);
             p.press(Step::BACK);
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
        {"the options' music slider moves with left and right, then the highlight goes on to +",
         [](Player& p) {
             ASSERT_TRUE(p.focusOn("MenuScene/MainMenu/Options", Step::DOWN));
             p.press(Step::SELECT);
             ASSERT_TRUE(p.shown(OPTIONS));
             const std::string music = std::string(OPTIONS) + "/Music";
             ASSERT_TRUE(p.focusOn(music + "/Down", Step::UP));
             p.press(Step::RIGHT);
             ASSERT_EQ(p.focusedObject(), p.g.object(music + "/Slider"));
             const auto* slider = p.g.object(music + "/Slider")->getComponent<engine::Slider>();
             // Read once the highlight is on the slider, so the next check measures the LEFT press
             // alone. The start must be at least one SLIDER_STEP above the minimum for the full
             // step to show.
             const float before = slider->normalizedValue();
             p.press(Step::LEFT);
             EXPECT_NEAR(slider->normalizedValue(), before - ControlMapper::SLIDER_STEP, 1e-4f);
             // The presses must fill the slider, with one left over to carry the highlight to Up,
             // where any others must leave it. With a step of 0.1 and a start at 0.4, six would
             // fill it, the seventh would move on and five would change nothing.
             for (int i = 0; i < 12; ++i)
                 p.press(Step::RIGHT);
             EXPECT_EQ(slider->normalizedValue(), 1.0f);
             EXPECT_EQ(p.focusedObject(), p.g.object(music + "/Up")) << "stuck on the slider";
             p.press(Step::SELECT);  // + on a full slider keeps it full
             EXPECT_EQ(slider->normalizedValue(), 1.0f);
             p.press(Step::BACK);
             EXPECT_FALSE(p.shown(OPTIONS));
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
        {"the market opens, takes the highlight and back leaves it",
         [](Player& p) {
             ASSERT_TRUE(p.focusOn("MenuScene/MainMenu/Market", Step::DOWN));
             p.press(Step::SELECT);
             ASSERT_TRUE(p.shown("MenuScene/Market"));
             p.press(Step::DOWN);
             ASSERT_NE(p.focusedObject(), nullptr);
             // Being under the market's own object shows that the highlight did not stay on the
             // main menu's button.
             EXPECT_TRUE(p.focusedObject()->isChildOf(*p.g.object("MenuScene/Market")));
             p.press(Step::BACK);
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
        {"the leaderboards open, take the highlight and back leaves them",
         [](Player& p) {
             ASSERT_TRUE(p.focusOn("MenuScene/MainMenu/Market", Step::DOWN));
             ASSERT_TRUE(p.focusOn("MenuScene/MainMenu/Leaderboards", Step::RIGHT));
             p.press(Step::SELECT);
             const engine::GameObject* screen = p.g.game.screens->top();
             // The screen is taken from the top of the stack, not by path. Had nothing opened, the
             // top would still be the main menu, and the check of the highlight below could pass
             // on one of its buttons.
             ASSERT_NE(screen, p.g.object(MAIN_MENU));
             p.press(Step::DOWN);
             ASSERT_NE(p.focusedObject(), nullptr);
             EXPECT_TRUE(p.focusedObject()->isChildOf(*screen));
             p.press(Step::BACK);
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
        {"the episode map opens its board and back leaves both",
         [](Player& p) {
             ASSERT_TRUE(p.focusOn("MenuScene/MainMenu/Episodes", Step::LEFT));
             p.press(Step::SELECT);
             const engine::GameObject* map = p.g.game.screens->top();
             ASSERT_NE(map, p.g.object(MAIN_MENU));
             p.press(Step::DOWN);
             ASSERT_NE(p.focusedObject(), nullptr);
             // Stops as soon as another screen lies on top, so the board is not pressed by
             // accident; up to three presses are allowed for opening it.
             for (int i = 0; i < 3 && p.g.game.screens->top() == map; ++i)
                 p.press(Step::SELECT);
             EXPECT_NE(p.g.game.screens->top(), map) << "no control of the map opened a board";
             // One back for the board and one for the map.
             p.press(Step::BACK);
             p.press(Step::BACK);
             EXPECT_TRUE(p.shown(MAIN_MENU));
         }},
    };
    return table;
}

class MenuNavigation : public ::testing::TestWithParam<Way> {};

}  // namespace

TEST_P(MenuNavigation, EveryScreenIsWorkedAndLeftWithThisInputAlone) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass, so a case that stops halfway cannot leave a popup or a paused
        // world to the next one. On the heap it also keeps the address its actions captured.
        const auto player = std::make_unique<Player>(GetParam());
        c.play(*player);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, MenuNavigation,
                         ::testing::Values(Way::KEYS, Way::SPACE_AND_KEYS, Way::GAMEPAD),
                         [](const ::testing::TestParamInfo<Way>& param) {
                             // GoogleTest needs a distinct name for each value, made of letters,
                             // digits and underscores only.
                             switch (param.param) {
                                 case Way::KEYS:
                                     return std::string("ArrowsReturnEscape");
                                 case Way::SPACE_AND_KEYS:
                                     return std::string("ArrowsSpace");
                                 case Way::GAMEPAD:
                                     return std::string("Gamepad");
                             }
                             return std::string();
                         });

// The joysticks' pictures are hidden while the keyboard and mouse play; the keys still walk the
// survivor through them, and the mouse pressed where a hidden knob lies fires instead of walking.
TEST(HiddenJoysticks, TheKeysStillWalkTheSurvivorAndTheMouseFiresOverThem) {
    Player p(Way::KEYS);
    startSurvival(p);
    const auto& parts = p.g.game.survivor;
    // Alpha 0 makes the picture invisible while the frame itself stays in use, as the drag below
    // shows.
    ASSERT_EQ(parts.movementFrame->gameObject().getComponent<engine::Image>()->color.a, 0.0f);
    const float x = p.g.game.player->transform().position().x;
    // Held down, not tapped: the release comes only after the half second of walking.
    p.frame([](engine::Input& in) { in.pressKey(Key::D); });
    p.seconds(0.5);
    // The key moves the survivor by dragging the joystick's frame, so the drag is visible here
    // just as a finger's would be.
    EXPECT_TRUE(parts.movementFrame->isDragging());
    p.frame([](engine::Input& in) { in.releaseKey(Key::D); });
    EXPECT_GT(p.g.game.player->transform().position().x, x + 0.5f);

    // The survivor in the middle of the picture; the mouse pressed on the hidden left knob.
    p.mouseInUse = true;
    // Replaces the projector that finds the survivor nowhere, since aiming with the mouse needs a
    // point on the screen to aim from.
    p.project = [](const engine::Vector3&, engine::Vector2& pixel) {
        pixel = {640.0f, 360.0f};
        return true;
    };
    const engine::Vector2 knob = parts.movementFrame->viewport()->screenRect().center();
    p.frame([knob](engine::Input& in) {
        in.moveMouse(knob);
        in.pressMouseButton(engine::MouseButton::LEFT);
    });
    // The button is still down, so this movement would drag the knob if the press had caught it.
    p.frame([knob](engine::Input& in) { in.moveMouse(knob + engine::Vector2{30.0f, 10.0f}); });
    p.seconds(0.2);
    EXPECT_FALSE(parts.movementFrame->isDragging()) << "the mouse grabbed a hidden knob";
    EXPECT_TRUE(parts.aimFrame->isDragging()) << "the mouse aims toward the pointer";
    EXPECT_GT(p.g.game.gameController->numOfShots, 0) << "and fires";
}

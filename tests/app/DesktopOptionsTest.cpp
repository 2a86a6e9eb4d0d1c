// The options' desktop pages: every setting is saved to the settings file and takes effect at
// once: the interface scale on every canvas, a rebound key (clashes refused), pausing when the
// window loses focus, the screen's shake.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/DesktopSettingsController.h"
#include "engine/effects/Effects.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/settings/DesktopSettings.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;
using platform::settings::Action;

namespace {

constexpr const char* DESKTOP = "Overlay/MiniGamePanel/DesktopPanel";
constexpr const char* CONTROLS = "Overlay/MiniGamePanel/ControlsPanel";

// Works on the real scene with a settings file in the test's own data directory. The tests change
// settings through the pages or the controller and look for the result in three places: the
// settings in use, the part of the game they govern, and the file.
class DesktopOptions : public ::testing::Test {
  protected:
    GameWorld g;
    DesktopSettingsController& settings() { return *g.game.settings; }
    std::filesystem::path file() const { return g.dataDirectory / "settings.ini"; }

    // Leaves each test on the desktop page, opened from the options, so two steps back lead to the
    // main menu.
    void SetUp() override {
        settings().load(file());
        g.click("MenuScene/MainMenu/Options");
        g.frames(1);
        g.click("Overlay/MiniGamePanel/OptionsPanel/Desktop");
        g.frames(1);
    }
    // Read anew at each call. A missing file gives empty text, in which the searches below find
    // nothing and so fail.
    std::string saved() const {
        std::ifstream in(file());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // One frame with input fed after the frame's start, as the window's events are.
    void frameWith(const std::function<void(engine::Input&)>& feed) {
        auto& input = g.world.system<engine::Input>();
        input.beginFrame();
        feed(input);
        // The interface gets the input before the world's step, so the components update after the
        // clicks and keys have been handled.
        g.world.system<engine::EventSystem>().process();
        g.world.step(GameWorld::FRAME);
    }
    // Press and release fall in separate frames, so the key is no longer held when the next tap
    // begins.
    void tap(engine::Key key) {
        frameWith([key](engine::Input& in) { in.pressKey(key); });
        frameWith([key](engine::Input& in) { in.releaseKey(key); });
    }
    // The width on the screen, after the canvas has been scaled, which is what a change of the
    // interface scale alters.
    float widthOf(const char* path) const {
        return g.object(path)->getComponent<engine::RectTransform>()->screenRect().width();
    }
};

}  // namespace

// Measures one button on the menu's canvas and one panel on the overlay's, so a scale that reached
// only the canvas with the options would fail.
TEST_F(DesktopOptions, TheInterfaceScaleReachesEveryCanvasAtOnceAndIsSaved) {
    const float before = widthOf("MenuScene/MainMenu/Survival");
    const float panelBefore = widthOf(DESKTOP);
    g.click(std::string(DESKTOP) + "/Scale/Up");
    g.frames(1);
    EXPECT_EQ(settings().settings().interfaceScale, 125);
    EXPECT_NEAR(widthOf("MenuScene/MainMenu/Survival"), before * 1.25f, 0.5f);
    EXPECT_NEAR(widthOf(DESKTOP), panelBefore * 1.25f, 0.5f);
    EXPECT_EQ(g.object(std::string(DESKTOP) + "/Scale/Value")->getComponent<engine::Text>()->text,
              "125 %");
    EXPECT_NE(saved().find("scale = 125"), std::string::npos);

    // Down to the smallest and no further; the game's canvas follows too.
    for (int i = 0; i < 5; ++i)
        g.click(std::string(DESKTOP) + "/Scale/Down");
    EXPECT_EQ(settings().settings().interfaceScale, 75);
    const auto* display = g.object("GameScene/Display")->getComponent<engine::Canvas>();
    // A smaller scale means a larger reference resolution: 1280 / 0.75 is about 1707 units across
    // the same screen, so everything on it becomes smaller.
    EXPECT_NEAR(display->referenceResolution.x, 1280.0f / 0.75f, 0.5f);
}

// A click on a row's key or button makes the page wait for the next input, which becomes the new
// binding unless another action already has it.
TEST_F(DesktopOptions, AKeyIsReboundFromTheControlsPageAndAClashIsRefused) {
    g.click(std::string(DESKTOP) + "/Controls");
    g.frames(1);
    const std::string reload = std::string(CONTROLS) + "/reload/Key";
    g.click(reload);
    g.frames(1);
    EXPECT_EQ(g.object(std::string(CONTROLS) + "/Message")->getComponent<engine::Text>()->text,
              "Press the new key or button");
    tap(engine::Key::T);
    EXPECT_EQ(settings().settings().key(Action::RELOAD), engine::Key::T);
    // The label follows in the next frame, while the setting itself has changed already.
    g.frames(1);
    EXPECT_EQ(g.object(reload + "/Label")->getComponent<engine::Text>()->text, "T");
    EXPECT_EQ(
        g.object(std::string(CONTROLS) + "/move_up/Key/Label")->getComponent<engine::Text>()->text,
        "W");
    EXPECT_NE(saved().find("reload = T"), std::string::npos);

    // S moves down: not also up.
    g.click(std::string(CONTROLS) + "/move_up/Key");
    g.frames(1);
    tap(engine::Key::S);
    // A refused key leaves the old one in place, and the message names the action that holds it.
    EXPECT_EQ(settings().settings().key(Action::MOVE_UP), engine::Key::W);
    EXPECT_EQ(g.object(std::string(CONTROLS) + "/Message")->getComponent<engine::Text>()->text,
              "S is already Move down");

    // A gamepad button for the same action.
    g.click(std::string(CONTROLS) + "/reload/Button");
    g.frames(1);
    frameWith([](engine::Input& in) {
        // The gamepad is connected in the same frame, ahead of the press.
        in.setGamepadConnected(true);
        in.pressGamepadButton(engine::GamepadButton::Y);
    });
    EXPECT_EQ(settings().settings().button(Action::RELOAD), engine::GamepadButton::Y);

    g.click(std::string(CONTROLS) + "/Reset");
    EXPECT_EQ(settings().settings().key(Action::RELOAD), engine::Key::R);
    EXPECT_EQ(settings().settings().button(Action::RELOAD), engine::GamepadButton::X);
    // Compares the whole file with the defaults, so the reset must also have been saved and must
    // have left no other setting changed.
    EXPECT_EQ(platform::settings::load(file()).settings, platform::settings::Settings{});
}

TEST_F(DesktopOptions, LosingTheFocusPausesARunningGameUnlessSwitchedOff) {
    EXPECT_TRUE(settings().settings().pauseOnFocusLoss);
    // The game can be started only from the main menu, so the two pages opened by SetUp are closed
    // first, the last one opened going first.
    g.game.app->goBack();  // the desktop page
    g.game.app->goBack();  // the options
    g.frames(1);
    g.click("MenuScene/MainMenu/Survival");
    g.frames(2);
    settings().onFocusLost();
    EXPECT_EQ(g.world.timeScale(), 0.0);
    // Time has to run again before the second loss of focus, or the check for 1.0 would only see
    // the first pause.
    g.game.app->unpauseGame();

    settings().change([](platform::settings::Settings& s) { s.pauseOnFocusLoss = false; });
    settings().onFocusLost();
    EXPECT_EQ(g.world.timeScale(), 1.0);
    EXPECT_NE(saved().find("pause_on_focus_loss = off"), std::string::npos);
}

TEST_F(DesktopOptions, TheScreenShakeSwitchReachesTheGameAtOnceAndIsSaved) {
    auto& effects = g.world.system<engine::Effects>();
    EXPECT_TRUE(effects.shakeEnabled());
    g.click(std::string(DESKTOP) + "/ScreenShake");
    EXPECT_FALSE(settings().settings().screenShake);
    EXPECT_FALSE(effects.shakeEnabled());
    EXPECT_NE(saved().find("screen_shake = off"), std::string::npos);
    // With the switch off, a shake asked for directly must not move the screen either.
    effects.shake(1.0f);
    g.frames(1);
    EXPECT_EQ(effects.shakeOffset(), engine::Vector3{0.0f});

    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before it is loaded. It replaces everything saved before.
    std::ofstream(file()) << "[interface]\nscreen_shake = on\n";
    settings().load(file());
    EXPECT_TRUE(effects.shakeEnabled()) << "read back from the file";
}

TEST_F(DesktopOptions, ThePageSwitchesFollowTheSettingsBothWays) {
    const std::string row = std::string(DESKTOP) + "/FocusPause";
    g.click(row);  // the row is the switch
    EXPECT_FALSE(settings().settings().pauseOnFocusLoss);
    // One step leads to the borderless window, and two steps of the frame cap lead from none to
    // 60.
    g.click(std::string(DESKTOP) + "/Window/Up");
    g.click(std::string(DESKTOP) + "/FrameCap/Up");
    g.click(std::string(DESKTOP) + "/FrameCap/Up");
    g.frames(1);
    EXPECT_EQ(settings().settings().windowMode, platform::settings::WindowMode::BORDERLESS);
    EXPECT_EQ(settings().settings().frameCap, 60);
    EXPECT_EQ(g.object(std::string(DESKTOP) + "/FrameCap/Value")->getComponent<engine::Text>()->text,
              "60 fps");
    // Reading the file back must give the very settings in use, which covers the fields not
    // checked one by one.
    EXPECT_EQ(platform::settings::load(file()).settings, settings().settings());

    // Read from a file with a bad value: the rest is applied, the bad one is the default.
    std::ofstream(file()) << "[interface]\nscale = 150\n[display]\nframe_cap = fast\n";
    settings().load(file());
    g.frames(1);
    EXPECT_EQ(settings().settings().interfaceScale, 150);
    // The cap was 60 until now, so 0 shows that an unreadable value gives the default and does not
    // keep the previous one.
    EXPECT_EQ(settings().settings().frameCap, 0);
    EXPECT_EQ(g.object(std::string(DESKTOP) + "/FrameCap/Value")->getComponent<engine::Text>()->text,
              "None");
}

// The desktop settings file: what is written reads back the same, every bad value is reported
// and replaced by its default, bindings refuse clashes, and the file's place follows XDG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/DesktopSettings.h"

namespace settings = platform::settings;
using engine::GamepadButton;
using engine::Key;
using settings::Action;

namespace {

// Makes a new, empty directory on each call, so tests that run at the same time do not meet in one
// file. Removing it is left to the caller.
std::filesystem::path freshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zerathon-settings-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a string of our own that it may
    // change. ADD_FAILURE is used because FAIL returns without a value and would not compile in a
    // function that returns a path.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a directory";
    return pattern;
}

}  // namespace

TEST(DesktopSettings, EverySettingRoundTripsThroughTheFile) {
    settings::Settings s;
    // The values should differ from the defaults: a setting equal to its default would pass here
    // even if the file never carried it. A new setting needs a line of its own in this list.
    s.windowMode = settings::WindowMode::BORDERLESS;
    s.windowWidth = 1700;
    s.windowHeight = 950;
    s.vsync = false;
    s.frameCap = 144;
    s.interfaceScale = 150;
    s.screenShake = false;
    s.mouseAim = false;
    s.pauseOnFocusLoss = false;
    s.gameServices = false;
    s.cloudFolder = "/home/kara/Sync/zerathon";
    ASSERT_TRUE(s.bindKey(Action::RELOAD, Key::T));
    ASSERT_TRUE(s.bindButton(Action::PAUSE, GamepadButton::BACK));

    const std::filesystem::path dir = freshDirectory();
    // The folder "nested" does not exist yet, so saving has to create it.
    const std::filesystem::path file = dir / "nested" / "settings.ini";
    ASSERT_TRUE(settings::save(file, s));
    const settings::Loaded loaded = settings::load(file);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    EXPECT_EQ(loaded.settings, s);
    EXPECT_EQ(loaded.settings.key(Action::RELOAD), Key::T);

    // Defaults read back as defaults, and nothing is left beside the file.
    ASSERT_TRUE(settings::save(file, settings::Settings{}));
    EXPECT_EQ(settings::load(file).settings, settings::Settings{});
    // The folder was made by the first save and has been saved into twice. A temporary file left
    // by either save would bring the count to 2.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(dir);
}

TEST(DesktopSettings, AMissingFileGivesTheDefaultsWithoutComplaint) {
    const settings::Loaded loaded = settings::load(freshDirectory() / "none.ini");
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.settings, settings::Settings{});
    // These two pin the defaults by value; the comparison above would hold whatever the defaults
    // were.
    EXPECT_TRUE(loaded.settings.pauseOnFocusLoss);
    EXPECT_EQ(loaded.settings.interfaceScale, 100);
}

TEST(DesktopSettings, BadValuesAreReportedAndReplacedByDefaults) {
    struct Case {
        const char* text;
        const char* reported;  // a part of the one problem line
    };
    // Each row breaks one thing, so that one problem is expected. The sizes cover a missing
    // height, too small, negative, too large and one number too many. "60fps" must not pass as 60,
    // and "move_up = A" names a real button for an action that belongs to the stick.
    const Case cases[] = {
        {"[display]\nwindow = fullscreen-ish\n", "window"},
        {"[display]\nvsync = maybe\n", "vsync"},
        {"[display]\nsize = 1600\n", "size"},
        {"[display]\nsize = 100x100\n", "size"},
        {"[display]\nsize = 1600x-9\n", "size"},
        {"[display]\nsize = 99999x900\n", "size"},
        {"[display]\nsize = 1600x900x2\n", "size"},
        {"[display]\nframe_cap = 10\n", "frame_cap"},
        {"[display]\nframe_cap = 60fps\n", "frame_cap"},
        {"[interface]\nscale = 500\n", "scale"},
        {"[interface]\nscale = -1\n", "scale"},
        {"[interface]\nscale =\n", "scale"},
        {"[controls]\npause_on_focus_loss = 2\n", "pause_on_focus_loss"},
        {"[keys]\nreload = NoSuchKey\n", "unknown key"},
        {"[keys]\nteleport = T\n", "unknown action"},
        {"[gamepad]\nreload = Z\n", "unknown button"},
        {"[gamepad]\nmove_up = A\n", "stick"},
        {"[sound]\nvolume = 3\n", "unknown setting"},
        {"this line is no setting\n", "line 1"},
    };
    for (const Case& c : cases) {
        const settings::Loaded loaded = settings::parse(c.text);
        // An ASSERT, because the next check reads the first problem. It also catches a line that
        // is reported twice.
        ASSERT_EQ(loaded.problems.size(), 1u) << c.text;
        EXPECT_NE(loaded.problems[0].find(c.reported), std::string::npos)
            << c.text << " -> " << loaded.problems[0];
        EXPECT_EQ(loaded.settings, settings::Settings{}) << c.text;
    }
    // Good values beside a bad one are kept.
    const settings::Loaded mixed =
        settings::parse("[interface]\nscale = 125\n[display]\nvsync = sometimes\nframe_cap = 60\n");
    EXPECT_EQ(mixed.problems.size(), 1u);
    EXPECT_EQ(mixed.settings.interfaceScale, 125);
    EXPECT_EQ(mixed.settings.frameCap, 60);
    EXPECT_TRUE(mixed.settings.vsync);
}

TEST(DesktopSettings, AWindowSizeIsClampedIntoTheDisplayItOpensOn) {
    struct Case {
        int width, height;          // saved
        int areaWidth, areaHeight;  // the display's usable area
        int fittedWidth, fittedHeight;
    };
    // Width and height are clamped each on its own, and the shape is not kept: 1800x720 in an area
    // of 1366x740 becomes 1366x720. The lower bound of 320x180 wins over the area, so the last row
    // ends up larger than its display.
    const Case cases[] = {
        {1280, 720, 1920, 1050, 1280, 720},   // fits: unchanged
        {2560, 1440, 1920, 1050, 1920, 1050},  // saved on a larger display
        {1800, 720, 1366, 740, 1366, 720},    // too wide only
        {1280, 720, 200, 100, 320, 180},      // a tiny area still gets the least window
    };
    for (const Case& c : cases) {
        settings::Settings s;
        s.windowWidth = c.width;
        s.windowHeight = c.height;
        s.fitWindow(c.areaWidth, c.areaHeight);
        EXPECT_EQ(s.windowWidth, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(s.windowHeight, c.fittedHeight) << c.width << "x" << c.height;
    }
}

TEST(DesktopSettings, AnUnreadableOrDamagedFileNeverStopsTheGame) {
    const std::filesystem::path dir = freshDirectory();
    std::filesystem::create_directory(dir / "settings.ini");  // a folder where the file should be
    const settings::Loaded folder = settings::load(dir / "settings.ini");
    // Unlike a missing file, which is no problem at all, something at the path that cannot be read
    // as a file is reported once.
    EXPECT_EQ(folder.problems.size(), 1u);
    EXPECT_EQ(folder.settings, settings::Settings{});

    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once and leave the file empty. The unnamed stream closes at the end of this statement, so
    // the bytes are on disk before the load.
    std::ofstream(dir / "binary.ini", std::ios::binary) << std::string("\0\xff[\x01=\n", 6);
    // Only the settings are compared; how many problems such a file reports is left open.
    EXPECT_EQ(settings::load(dir / "binary.ini").settings, settings::Settings{});
    std::filesystem::remove_all(dir);
}

TEST(DesktopSettings, BindingsRefuseClashesInTheSameContext) {
    settings::Settings s;
    // W moves up: not also reload, but a menu action may use it.
    const engine::Status clash = s.bindKey(Action::RELOAD, Key::W);
    // An ASSERT, because the error read next exists only when the binding was refused.
    ASSERT_FALSE(clash);
    EXPECT_NE(clash.error().message.find("Move up"), std::string::npos);
    // A refused binding changes nothing: the action keeps the key it had.
    EXPECT_EQ(s.key(Action::RELOAD), Key::R);
    EXPECT_TRUE(s.bindKey(Action::MENU_SELECT, Key::W));
    // Back belongs to both: nothing else may use its key.
    EXPECT_FALSE(s.bindKey(Action::MENU_UP, Key::ESCAPE));
    EXPECT_FALSE(s.bindKey(Action::FIRE, Key::ESCAPE));
    // Rebinding an action to the input it has is fine.
    EXPECT_TRUE(s.bindKey(Action::FIRE, Key::SPACE));
    EXPECT_FALSE(s.bindButton(Action::RELOAD, GamepadButton::START));
    // The next line binds the same button with success, so the refusal here is due to the action,
    // not to a button already in use.
    EXPECT_FALSE(s.bindButton(Action::MOVE_UP, GamepadButton::Y)) << "the left stick moves";
    EXPECT_TRUE(s.bindButton(Action::RELOAD, GamepadButton::Y));

    // By now Menu select holds W and Reload holds Y, so there is one changed key and one changed
    // button to undo.
    s.resetBindings();
    EXPECT_EQ(s, settings::Settings{});

    // A file whose bindings clash is reported, and its bindings go back to the defaults.
    const settings::Loaded loaded = settings::parse("[keys]\nreload = W\n[interface]\nscale = 90\n");
    // The clash counts as a single problem, and the scale that follows it in the file is still
    // taken.
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.settings.key(Action::RELOAD), Key::R);
    EXPECT_EQ(loaded.settings.interfaceScale, 90);
}

TEST(DesktopSettings, TheFileLivesBesideTheDataOrInTheXdgConfigFolder) {
    const char* savedConfig = getenv("XDG_CONFIG_HOME");
    // A copy, because a later setenv may invalidate the text that getenv returned. From then on
    // the pointer only tells whether the variable was set.
    const std::string keep = savedConfig != nullptr ? savedConfig : "";
    // A data folder that is given is used as it is, with no "zerathon" folder added below it.
    EXPECT_EQ(settings::settingsFile("/data/z"), std::filesystem::path("/data/z/settings.ini"));
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(settings::settingsFile({}), std::filesystem::path("/cfg/zerathon/settings.ini"));
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as XDG says
    setenv("HOME", "/home/kara", 1);
    EXPECT_EQ(settings::settingsFile({}),
              std::filesystem::path("/home/kara/.config/zerathon/settings.ini"));
    // A variable that was not set must be removed again, since one set to an empty text is not the
    // same as none.
    if (savedConfig != nullptr) {
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

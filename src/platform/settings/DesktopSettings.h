#pragma once
// The desktop player's settings, kept outside the profile in a small INI file a person can read
// and edit: the display, the interface scale and the screen's shake, the key and gamepad
// bindings, mouse aim, pausing when the window loses focus and the game services. Reading never
// fails: a missing file gives the defaults, and every unknown key or bad value is reported and
// replaced by its default.
// Writing is atomic, so a crash leaves the old file or the new one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"
#include "engine/input/InputCodes.h"

namespace platform::settings {

enum class WindowMode : std::uint8_t { WINDOW, BORDERLESS };

// What the keys and gamepad buttons can be bound to.
enum class Action : std::uint8_t {
    MOVE_UP,
    MOVE_DOWN,
    MOVE_LEFT,
    MOVE_RIGHT,
    AIM_UP,
    AIM_DOWN,
    AIM_LEFT,
    AIM_RIGHT,
    FIRE,
    RELOAD,
    PAUSE,
    BACK,
    MENU_UP,
    MENU_DOWN,
    MENU_LEFT,
    MENU_RIGHT,
    MENU_SELECT,
};
inline constexpr int ACTION_COUNT = 17;

// The action's name in the file ("move_up") and on screen ("Move up").
std::string_view actionName(Action action);
std::string_view actionLabel(Action action);
// Actions that work in the same place may not share an input: the game's actions, and the
// menus' (going back belongs to both).
bool sameContext(Action a, Action b);

// Names of the bindable keys and gamepad buttons, as the file writes them ("W", "Escape",
// "DPadUp"); none for an unknown name or code.
std::optional<engine::Key> keyFromName(std::string_view name);
std::string_view keyName(engine::Key key);
std::optional<engine::GamepadButton> buttonFromName(std::string_view name);
std::string_view buttonName(engine::GamepadButton button);

struct Settings {
    static constexpr int MIN_SCALE = 75;    // interface scale, percent
    static constexpr int MAX_SCALE = 200;
    static constexpr int MIN_FRAME_CAP = 30;  // frames per second; 0 is no cap
    static constexpr int MAX_FRAME_CAP = 360;
    static constexpr int MIN_WINDOW_WIDTH = 320;  // the window's size, in points
    static constexpr int MIN_WINDOW_HEIGHT = 180;
    static constexpr int MAX_WINDOW_SIDE = 16384;

    WindowMode windowMode = WindowMode::WINDOW;
    // The window's size when it is not full screen, as the player last left it.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vsync = true;
    int frameCap = 0;
    int interfaceScale = 100;
    bool screenShake = true;  // the view shakes a little on big hits
    bool mouseAim = true;
    bool pauseOnFocusLoss = true;
    bool gameServices = true;  // sign in to the game services at start
    std::string cloudFolder;   // the shared saved-game folder; empty: the default one
    // Gamepad bindings; the sticks move and aim, so the aiming and moving actions have none.
    std::array<engine::Key, ACTION_COUNT> keys{};
    std::array<std::optional<engine::GamepadButton>, ACTION_COUNT> buttons{};

    Settings();  // the defaults

    engine::Key key(Action action) const { return keys[static_cast<size_t>(action)]; }
    std::optional<engine::GamepadButton> button(Action action) const {
        return buttons[static_cast<size_t>(action)];
    }
    // Binds an input to an action; refused (nothing changes) when another action of the same
    // context already uses it. Binding the input the action has already succeeds.
    engine::Status bindKey(Action action, engine::Key key);
    engine::Status bindButton(Action action, engine::GamepadButton button);
    void resetBindings();  // every key and button back to its default

    // The window's size fitted into an area of the screen (the display's usable part): each
    // side no larger than the area's, and no smaller than the least window; a size saved on a
    // larger display shrinks to the one it opens on.
    void fitWindow(int areaWidth, int areaHeight);

    bool operator==(const Settings&) const = default;
};

// What reading found: the settings, and one line per problem that was replaced by its default.
struct Loaded {
    Settings settings;
    std::vector<std::string> problems;
};

Loaded parse(std::string_view text);
std::string format(const Settings& settings);

// Reading and writing the file; a missing file reads as the defaults.
Loaded load(const std::filesystem::path& file);
engine::Status save(const std::filesystem::path& file, const Settings& settings);

// Where the settings live: beside the data when a data directory is given, otherwise
// $XDG_CONFIG_HOME/zerathon, else ~/.config/zerathon. Empty when none can be found.
std::filesystem::path settingsFile(const std::filesystem::path& dataDirectoryOverride);

}  // namespace platform::settings

/*
 * Turns settings text into a Settings value and back, and finds, reads and writes the file that
 * holds it. load() hands the file's bytes to parse(), where the INI parser calls handle() for the
 * entries and Reader converts each value or records a problem. Bindings are gathered on the way
 * and applied after the last entry. format() takes its action, key and button names from the same
 * tables that reading searches, so a renamed entry changes both directions at once.
 */
#include "platform/settings/DesktopSettings.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>

#include "platform/services/AtomicFile.h"

namespace platform::settings {

namespace {

using engine::GamepadButton;
using engine::Key;

// One row per action: its names, where it works and its default inputs. A row with both play and
// menu set competes for inputs with the actions of both places.
struct ActionInfo {
    std::string_view name;
    std::string_view label;
    bool play;  // used while a game runs
    bool menu;  // used in the menus
    Key key;
    // Empty means a stick does the action: such an action refuses every button, in the file and in
    // bindButton().
    std::optional<GamepadButton> button;
};

// The rows must stand in the order of the Action enum, because info() and the loops over bindings
// use the position as the action's value: row 8, "fire", is Action::FIRE.
const std::array<ActionInfo, ACTION_COUNT>& actions() {
    static const std::array<ActionInfo, ACTION_COUNT> table = {{
        {"move_up", "Move up", true, false, Key::W, std::nullopt},
        {"move_down", "Move down", true, false, Key::S, std::nullopt},
        {"move_left", "Move left", true, false, Key::A, std::nullopt},
        {"move_right", "Move right", true, false, Key::D, std::nullopt},
        {"aim_up", "Aim up", true, false, Key::I, std::nullopt},
        {"aim_down", "Aim down", true, false, Key::K, std::nullopt},
        {"aim_left", "Aim left", true, false, Key::J, std::nullopt},
        {"aim_right", "Aim right", true, false, Key::L, std::nullopt},
        {"fire", "Fire", true, false, Key::SPACE, GamepadButton::RIGHT_SHOULDER},
        {"reload", "Reload", true, false, Key::R, GamepadButton::X},
        {"pause", "Pause", true, false, Key::P, GamepadButton::START},
        {"back", "Back", true, true, Key::ESCAPE, GamepadButton::B},
        {"menu_up", "Menu up", false, true, Key::UP, GamepadButton::DPAD_UP},
        {"menu_down", "Menu down", false, true, Key::DOWN, GamepadButton::DPAD_DOWN},
        {"menu_left", "Menu left", false, true, Key::LEFT, GamepadButton::DPAD_LEFT},
        {"menu_right", "Menu right", false, true, Key::RIGHT, GamepadButton::DPAD_RIGHT},
        {"menu_select", "Select", false, true, Key::RETURN, GamepadButton::A},
    }};
    return table;
}

// The action must be one of the enum's values, since the index is not checked.
const ActionInfo& info(Action action) { return actions()[static_cast<size_t>(action)]; }

struct KeyEntry {
    std::string_view name;
    Key key;
};

// The names of the bindable keys, built on first use. A key missing here has no name, so the file
// cannot mention it and bindKey() refuses it.
const std::vector<KeyEntry>& keyNames() {
    static const std::vector<KeyEntry> table = [] {
        std::vector<KeyEntry> t;
        static const char* const LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                              "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                              "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // Relies on the letter codes following one another from Key::A: i = 2 pairs "C" with the
        // code two after it.
        for (int i = 0; i < 26; ++i)
            t.push_back({LETTERS[i], static_cast<Key>(static_cast<int>(Key::A) + i)});
        // Zero comes last because the codes are counted from DIGIT_1: i = 9 pairs "0" with DIGIT_1
        // + 9.
        static const char* const DIGITS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        for (int i = 0; i < 10; ++i)
            t.push_back({DIGITS[i], static_cast<Key>(static_cast<int>(Key::DIGIT_1) + i)});
        const KeyEntry named[] = {
            {"Return", Key::RETURN},         {"Escape", Key::ESCAPE},
            {"Backspace", Key::BACKSPACE},   {"Tab", Key::TAB},
            {"Space", Key::SPACE},           {"Right", Key::RIGHT},
            {"Left", Key::LEFT},             {"Down", Key::DOWN},
            {"Up", Key::UP},                 {"LeftCtrl", Key::LEFT_CTRL},
            {"LeftShift", Key::LEFT_SHIFT},  {"LeftAlt", Key::LEFT_ALT},
            {"RightCtrl", Key::RIGHT_CTRL},  {"RightShift", Key::RIGHT_SHIFT},
            {"RightAlt", Key::RIGHT_ALT},
        };
        t.insert(t.end(), std::begin(named), std::end(named));
        return t;
    }();
    return table;
}

// The position is the button's code, so the order must match GamepadButton:
// buttonFromName("DPadUp") finds index 11 and casts it.
constexpr std::array<std::string_view, engine::GAMEPAD_BUTTON_COUNT> BUTTON_NAMES = {
    "A",        "B",         "X",          "Y",         "Back",
    "Guide",    "Start",     "LeftStick",  "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft",  "DPadRight"};

std::string_view boolText(bool value) { return value ? "on" : "off"; }

// The comparison is exact, so "On" or "TRUE" gives nothing and the caller reports it.
std::optional<bool> boolFrom(std::string_view text) {
    if (text == "on" || text == "true" || text == "yes" || text == "1") return true;
    if (text == "off" || text == "false" || text == "no" || text == "0") return false;
    return std::nullopt;
}

// The whole text must be a number within min and max, both included. With "60fps" the conversion
// stops after "60", short of the end, so nothing is returned; empty text, a leading plus sign or
// an overflowing number fails as well.
std::optional<int> intFrom(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// Collects the outcome of one parse; handle() passes it the entries one at a time.
struct Reader {
    // Starts out as the defaults, so a setting the text never mentions needs no handling.
    Loaded loaded;
    // Bindings are checked once all are read, so their order in the file does not matter.
    std::vector<std::pair<Action, Key>> keys;
    std::vector<std::pair<Action, GamepadButton>> buttons;

    // Builds one line for the player, for example "[display] vsync = maybe: not on or off, the
    // default is kept".
    void problem(std::string_view section, std::string_view name, std::string_view value,
                 std::string_view why) {
        loaded.problems.push_back("[" + std::string(section) + "] " + std::string(name) + " = " +
                                  std::string(value) + ": " + std::string(why));
    }

    // Section and name together choose the field. A value that does not convert is reported and
    // its field is left untouched, so one bad entry does not disturb the others.
    void read(std::string_view section, std::string_view name, std::string_view value) {
        Settings& s = loaded.settings;
        const auto flag = [&](bool& field) {
            if (const auto v = boolFrom(value)) {
                field = *v;
            } else {
                problem(section, name, value, "not on or off, the default is kept");
            }
        };
        const auto number = [&](int& field, int min, int max, std::string_view range) {
            if (const auto v = intFrom(value, min, max)) {
                field = *v;
            } else {
                problem(section, name, value,
                        "not a whole number " + std::string(range) + ", the default is kept");
            }
        };
        if (section == "display" && name == "window") {
            if (value == "window") {
                s.windowMode = WindowMode::WINDOW;
            } else if (value == "borderless") {
                s.windowMode = WindowMode::BORDERLESS;
            } else {
                problem(section, name, value, "not window or borderless, the default is kept");
            }
        } else if (section == "display" && name == "size") {
            readWindowSize(section, name, value);
        } else if (section == "display" && name == "vsync") {
            flag(s.vsync);
        } else if (section == "display" && name == "frame_cap") {
            // Zero means no cap and lies below MIN_FRAME_CAP, so it has to be taken before the
            // range check, which would refuse it.
            if (value == "0" || value == "off") {
                s.frameCap = 0;
            } else {
                // The range in the message is plain text: it must be changed along with the
                // constants, as must those for the scale and the window size.
                number(s.frameCap, Settings::MIN_FRAME_CAP, Settings::MAX_FRAME_CAP,
                       "from 30 to 360 (or 0 for none)");
            }
        } else if (section == "interface" && name == "scale") {
            number(s.interfaceScale, Settings::MIN_SCALE, Settings::MAX_SCALE, "from 75 to 200");
        } else if (section == "interface" && name == "screen_shake") {
            flag(s.screenShake);
        } else if (section == "controls" && name == "mouse_aim") {
            flag(s.mouseAim);
        } else if (section == "controls" && name == "pause_on_focus_loss") {
            flag(s.pauseOnFocusLoss);
        } else if (section == "services" && name == "sign_in") {
            flag(s.gameServices);
        } else if (section == "services" && name == "cloud_folder") {
            // Any text is accepted here; whether the folder exists is not checked.
            s.cloudFolder = std::string(value);
        } else if (section == "keys" || section == "gamepad") {
            // The names in these two sections are actions, so they are looked up in the table and
            // not listed in this chain.
            readBinding(section, name, value);
        } else {
            problem(section, name, value, "unknown setting, ignored");
        }
    }

    // "1280x720": the window's width and height in points.
    void readWindowSize(std::string_view section, std::string_view name, std::string_view value) {
        // Splits at the first "x": "1280x720" has it at index 4, giving "1280" and "720". With
        // "1280x720x2" the second part is "720x2", which intFrom() refuses.
        const size_t x = value.find('x');
        const auto width = x == std::string_view::npos
                               ? std::nullopt
                               : intFrom(value.substr(0, x), Settings::MIN_WINDOW_WIDTH,
                                         Settings::MAX_WINDOW_SIDE);
        const auto height = x == std::string_view::npos
                                ? std::nullopt
                                : intFrom(value.substr(x + 1), Settings::MIN_WINDOW_HEIGHT,
                                          Settings::MAX_WINDOW_SIDE);
        // Both sides must be good before either is stored, so a bad height never leaves a new
        // width beside the old height.
        if (!width || !height) {
            problem(section, name, value,
                    "not a size from 320x180 to 16384x16384, the default is kept");
            return;
        }
        loaded.settings.windowWidth = *width;
        loaded.settings.windowHeight = *height;
    }

    // Checks the names and only notes the pair; the settings themselves are changed later, by
    // applyBindings().
    void readBinding(std::string_view section, std::string_view name, std::string_view value) {
        const auto action = std::find_if(actions().begin(), actions().end(),
                                         [&](const ActionInfo& a) { return a.name == name; });
        if (action == actions().end()) {
            problem(section, name, value, "unknown action, ignored");
            return;
        }
        // The row's distance from the start of the table is the action's enum value.
        const auto which = static_cast<Action>(action - actions().begin());
        if (section == "keys") {
            if (const auto key = keyFromName(value)) {
                keys.emplace_back(which, *key);
            } else {
                problem(section, name, value, "unknown key, the default is kept");
            }
        } else if (!action->button) {
            problem(section, name, value, "done by a stick, ignored");
        } else if (const auto button = buttonFromName(value)) {
            buttons.emplace_back(which, *button);
        } else {
            problem(section, name, value, "unknown button, the default is kept");
        }
    }

    // A binding that clashes with another is reported, and the bindings go back to their
    // defaults, so that every action stays reachable.
    void applyBindings() {
        Settings& s = loaded.settings;
        bool clash = false;
        for (const auto& [action, key] : keys) {
            if (!s.bindKey(action, key)) {
                problem("keys", actionName(action), keyName(key), "already used by another action");
                clash = true;
            }
        }
        for (const auto& [action, button] : buttons) {
            if (!s.bindButton(action, button)) {
                problem("gamepad", actionName(action), buttonName(button),
                        "already used by another action");
                clash = true;
            }
        }
        if (clash) s.resetBindings();
    }
};

// The C callback for the INI parser; user is the Reader that parse() passed in. It returns 1 even
// for a bad value, since 0 would make the parser count the line as a syntax error and the player
// would see it reported twice.
int handle(void* user, const char* section, const char* name, const char* value) {
    static_cast<Reader*>(user)->read(section, name, value);
    return 1;
}

}  // namespace

std::string_view actionName(Action action) { return info(action).name; }
std::string_view actionLabel(Action action) { return info(action).label; }

// FIRE and MENU_SELECT may share a key, as no place uses both; BACK works in both places, so its
// key clashes with that of any other action.
bool sameContext(Action a, Action b) {
    return (info(a).play && info(b).play) || (info(a).menu && info(b).menu);
}

// A linear search with an exact match: "escape" is not "Escape".
std::optional<Key> keyFromName(std::string_view name) {
    for (const KeyEntry& entry : keyNames()) {
        if (entry.name == name) return entry.key;
    }
    return std::nullopt;
}

// The view points into a string literal and stays valid. An empty one means the key cannot be
// bound, which bindKey() relies on.
std::string_view keyName(Key key) {
    for (const KeyEntry& entry : keyNames()) {
        if (entry.key == key) return entry.name;
    }
    return {};
}

std::optional<GamepadButton> buttonFromName(std::string_view name) {
    for (size_t i = 0; i < BUTTON_NAMES.size(); ++i) {
        if (BUTTON_NAMES[i] == name) return static_cast<GamepadButton>(i);
    }
    return std::nullopt;
}

// A code beyond the table gives an empty view instead of reading past its end.
std::string_view buttonName(GamepadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < BUTTON_NAMES.size() ? BUTTON_NAMES[i] : std::string_view{};
}

// The other fields have their defaults in the class; the bindings come from the action table and
// are filled in here.
Settings::Settings() { resetBindings(); }

void Settings::resetBindings() {
    for (size_t i = 0; i < actions().size(); ++i) {
        keys[i] = actions()[i].key;
        buttons[i] = actions()[i].button;
    }
}

// The least size is applied last and wins over the area: a width of 1920 on an area of 1366
// becomes 1366, but on an area of 200 it becomes 320, wider than the area.
void Settings::fitWindow(int areaWidth, int areaHeight) {
    windowWidth = std::clamp(std::min(windowWidth, areaWidth), MIN_WINDOW_WIDTH, MAX_WINDOW_SIDE);
    windowHeight =
        std::clamp(std::min(windowHeight, areaHeight), MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE);
}

// Looks for another action of the same context that holds the key and stores it only when there is
// none. The error names the holder by its label, as in "W is already Move up".
engine::Status Settings::bindKey(Action action, Key key) {
    // A key without a name could not be written to the file by format().
    if (keyName(key).empty()) return engine::Error{"that key cannot be bound"};
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto other = static_cast<Action>(i);
        // The action itself is passed over, so binding the key it already has succeeds.
        if (other != action && keys[i] == key && sameContext(action, other)) {
            return engine::Error{std::string(keyName(key)) + " is already " +
                                 std::string(actionLabel(other))};
        }
    }
    keys[static_cast<size_t>(action)] = key;
    return {};
}

// Works like bindKey(), but first turns away the actions whose default button is empty.
engine::Status Settings::bindButton(Action action, GamepadButton button) {
    if (!info(action).button) return engine::Error{"a stick does that"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto other = static_cast<Action>(i);
        // An empty optional never equals a button, so the actions done by a stick cannot clash.
        if (other != action && buttons[i] == button && sameContext(action, other)) {
            return engine::Error{std::string(buttonName(button)) + " is already " +
                                 std::string(actionLabel(other))};
        }
    }
    buttons[static_cast<size_t>(action)] = button;
    return {};
}

// Works on text alone, without touching the disk. Problems appear in the order they are found: bad
// values first, then a malformed line, then the bindings.
Loaded parse(std::string_view text) {
    Reader reader;
    // The parser needs text that ends in a zero byte, which a string_view does not promise.
    const std::string copy(text);
    // The result is 0 for success or the number of the first malformed line, so one such line at
    // most is reported by number.
    const int line = ini_parse_string(copy.c_str(), handle, &reader);
    if (line > 0) {
        reader.loaded.problems.push_back("line " + std::to_string(line) +
                                         " is not a setting, ignored");
    }
    // Has to come after the parser has run, because until then the bindings are only noted in the
    // Reader.
    reader.applyBindings();
    // loaded is a member and not a local variable, so without the move it would be copied.
    return std::move(reader.loaded);
}

// Builds the whole file anew from the settings, so comments or unknown entries a person added are
// not carried over. The section and setting names must match those in Reader::read(), and the
// ranges in the comments are plain text that has to follow the constants.
std::string format(const Settings& s) {
    std::string out =
        "# Zerathon's desktop settings. Edit with care: a bad value is reported and replaced by\n"
        "# its default when the game starts.\n\n";
    out += "[display]\n";
    out += "# window or borderless (full screen)\n";
    out += std::string("window = ") + (s.windowMode == WindowMode::WINDOW ? "window" : "borderless") +
           "\n";
    out += "# the window's width x height when not full screen\n";
    out += "size = " + std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight) + "\n";
    out += "vsync = " + std::string(boolText(s.vsync)) + "\n";
    out += "# frames per second, 30 to 360; 0 for no cap\n";
    // No cap is written as 0, which read() accepts although it is below the least cap.
    out += "frame_cap = " + std::to_string(s.frameCap) + "\n\n";
    out += "[interface]\n# percent, 75 to 200\n";
    out += "scale = " + std::to_string(s.interfaceScale) + "\n";
    out += "# the view shakes a little on big hits\n";
    out += "screen_shake = " + std::string(boolText(s.screenShake)) + "\n\n";
    out += "[controls]\n";
    out += "mouse_aim = " + std::string(boolText(s.mouseAim)) + "\n";
    out += "pause_on_focus_loss = " + std::string(boolText(s.pauseOnFocusLoss)) + "\n\n";
    out += "[keys]\n";
    for (size_t i = 0; i < actions().size(); ++i)
        out += std::string(actions()[i].name) + " = " + std::string(keyName(s.keys[i])) + "\n";
    out += "\n[gamepad]\n";
    for (size_t i = 0; i < actions().size(); ++i) {
        // Actions done by a stick are left out; a line for them would be reported as a problem on
        // the next reading.
        if (s.buttons[i]) {
            out += std::string(actions()[i].name) + " = " +
                   std::string(buttonName(*s.buttons[i])) + "\n";
        }
    }
    out += "\n[services]\n";
    out += "sign_in = " + std::string(boolText(s.gameServices)) + "\n";
    out += "# empty: the default shared folder\n";
    out += "cloud_folder = " + s.cloudFolder + "\n";
    return out;
}

// Tells a missing file, which is normal on a first start and gives no problem, from one that
// exists but cannot be read, which gives the defaults and one problem.
Loaded load(const std::filesystem::path& file) {
    std::error_code ec;
    // With ec passed in, a failed check does not throw; it counts as a missing file.
    if (!std::filesystem::exists(file, ec)) return {};
    const auto bytes = services::AtomicFile::read(file);
    if (!bytes) {
        Loaded loaded;
        loaded.problems.push_back(file.string() + " cannot be read (" + bytes.error().message +
                                  "), the defaults are used");
        return loaded;
    }
    // The view borrows the bytes only for this call; what parse() returns owns its strings.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.value().data()),
                                  bytes.value().size()));
}

// Creates the folder when needed, then writes the formatted text through AtomicFile.
engine::Status save(const std::filesystem::path& file, const Settings& settings) {
    std::error_code ec;
    // The error in ec is not looked at; the status returned is that of the write alone.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string text = format(settings);
    // The span only points at text, which therefore has to outlive the call.
    return services::AtomicFile::write(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Tries the places in order of priority and only builds a path; nothing is created here.
std::filesystem::path settingsFile(const std::filesystem::path& dataDirectoryOverride) {
    constexpr const char* NAME = "settings.ini";
    if (!dataDirectoryOverride.empty()) return dataDirectoryOverride / NAME;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts: an unset, empty or relative value falls through to HOME, which
    // is held to the same rule.
    if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "zerathon" / NAME;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "zerathon" / NAME;
    }
    return {};
}

}  // namespace platform::settings

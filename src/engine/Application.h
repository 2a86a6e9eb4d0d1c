#pragma once
// Application services: quitting, the version string, the local date (through an injectable
// clock), the persistent data directory and opening a web address.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace engine {

// A calendar date and time of day in the player's time zone.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Application {
public:
    using Clock = std::function<LocalDate()>;
    using UrlOpener = std::function<bool(const std::string& address)>;

    // The version of this build, as "MAJOR.MINOR.PATCH".
    static std::string_view version();

    // Quitting: the frame loop of the executable stops when this is set.
    static void quit();
    static bool quitRequested();
    static void resetQuit();

    // The local date; tests replace the clock, null restores the system's.
    static LocalDate localDate();
    static void setClock(Clock clock);

    // The persistent data directory: the override when set, else $XDG_DATA_HOME/zerathon, else
    // ~/.local/share/zerathon. Created on demand; an empty path when it cannot be created.
    static std::filesystem::path dataDirectory();
    static void setDataDirectoryOverride(std::filesystem::path directory);
    // Whether the data directory can keep the profile: it is (or can be made) a directory in
    // which a file can be created, written, flushed to disk and removed. Checked at start-up,
    // so that a game whose results would be lost is refused before it is played; the error
    // names the directory and what failed.
    static Status checkDataDirectory();

    // Opens a web address with the desktop's handler (`xdg-open ADDRESS`, run directly, never
    // through a shell). Only http and https addresses are opened. Tests replace the opener.
    static bool openUrl(const std::string& address);
    static void setUrlOpener(UrlOpener opener);

    // Debug mode: set from the command line; the engine log is on only in debug mode.
    static void setDebugMode(bool debug);
    static bool debugMode();
};

}  // namespace engine

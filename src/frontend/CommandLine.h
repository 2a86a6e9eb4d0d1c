#pragma once
// The windowed game's command line, parsed into options (--version and the headless autoplay's
// options are read before, by main). Parsing has no side effects, so that the caller decides
// what to print and which services to configure.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct CommandLine {
    enum class Display { DEFAULT, WINDOWED, FULLSCREEN };

    // --- What to do ---
    bool help = false;            // print the usage and exit
    bool demo = false;            // show the render demo instead of the game
    int benchRenderEnemies = -1;  // >= 0: render demo with this many enemies, print frame rates

    // --- How to run ---
    std::string dataDirectory;     // empty: the default place
    std::optional<uint64_t> seed;  // the engine's random seed
    bool debug = false;            // engine log on, debug mode
    bool offline = false;          // never signed in to the game services
    std::string scoresDirectory;   // the score database's; empty: the data directory
    std::string cloudDirectory;    // the cloud saved games'; empty: "cloud" in the data directory
    Display display = Display::DEFAULT;
    std::string startMode;                // "survival" starts a survival game at once
    std::string screenshotFile;           // non-empty: write a PNG and exit
    double screenshotAfterSeconds = 2.0;  // seconds of play before the screenshot
    double benchSeconds = 5.0;            // length of a render benchmark

    // The parsed options, or an error message naming the offending argument.
    static CommandLine parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};

}  // namespace frontend

#pragma once
// The game's command line, parsed into options (the headless autoplay's options are read by
// autoplay::HeadlessCommandLine). One table lists every option: the parser reads it, and --help
// and the manual page are printed from it, so they cannot drift apart. Parsing has no side
// effects, so that the caller decides what to print and which services to configure. Nothing
// here needs a window: a build without one parses the same options and refuses the same
// mistakes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace frontend {

struct CommandLine {
    enum class Display { DEFAULT, WINDOWED, FULLSCREEN };

    // --- What to do ---
    bool help = false;            // print the usage and exit
    bool version = false;         // print the version and exit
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
    std::string startMode;  // "survival" starts a game, "market" or "weapons" opens that screen
    std::string screenshotFile;           // non-empty: write a PNG and exit
    double screenshotAfterSeconds = 2.0;  // seconds of play before the screenshot
    double benchSeconds = 5.0;            // length of a render benchmark

    // One row of the table.
    struct Option {
        std::string_view name;      // "--seed"
        std::string_view alias;     // a short form ("-h"), or empty
        std::string_view argument;  // the value's placeholder ("N"); empty for a flag
        std::string_view help;      // what it does, for --help and the manual
        // Sets the option from its value (empty for a flag); false, with `error` set, refuses
        // the value.
        bool (*apply)(CommandLine& line, const std::string& value, std::string& error);
    };

    // Every option, in the order --help lists them.
    static std::span<const Option> optionTable();
    // The parsed options, or an error whose message names the offending argument.
    static engine::Result<CommandLine> parse(const std::vector<std::string>& arguments);

  private:
    static CommandLine read(const std::vector<std::string>& arguments, std::string& error);
};

}  // namespace frontend

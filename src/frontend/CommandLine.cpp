/*
 * Turns the argument list into a CommandLine by looking each argument up in the OPTIONS table and
 * running that row's apply function. parse is the entry: it calls read, which stops at the first
 * mistake, and returns either the filled options or the error text. The error string is what marks
 * a failure, so a row that refuses its value must also set it. To add an option, add a row; the
 * reading loop needs no change.
 */
#include "frontend/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "content/StartScreens.h"

namespace frontend {

namespace {

using Line = CommandLine;

bool parseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used, so "12x" is refused. from_chars takes no leading space or sign
    // for an unsigned number and reports one too large for 64 bits as an error.
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // stod stops at the first character it can't use: "2.5s" uses 3 of 4 characters and is
        // refused. It also reads "inf" and "nan", which isfinite turns away.
        return used == text.size() && std::isfinite(out) && out >= 0.0;
    } catch (...) {
        // stod throws when there is no number at all or when it is out of range; both count as a
        // bad value.
        return false;
    }
}

// The out value may already be overwritten when this fails, as with "-1"; that does no harm
// because parse drops the whole line on an error.
bool seconds(const char* option, const std::string& value, double& out, std::string& error) {
    if (parseSeconds(value, out)) return true;
    error = std::string(option) + " needs a number of seconds, not '" + value + "'";
    return false;
}

bool nonEmpty(const char* option, const char* what, const std::string& value, std::string& out,
              std::string& error) {
    if (value.empty()) {
        error = std::string(option) + " needs " + what;
        return false;
    }
    out = value;
    return true;
}

// Flags return the result of their assignment, which is true. That matters: read stops on false,
// and with no error set the arguments after it would be skipped without a word.
const CommandLine::Option OPTIONS[] = {
    {"--help", "-h", "", "print this text and exit",
     [](Line& l, const std::string&, std::string&) { return l.help = true; }},
    {"--version", "", "", "print the version and exit",
     [](Line& l, const std::string&, std::string&) { return l.version = true; }},
    {"--data-dir", "", "DIR", "keep the profile and saved data in DIR",
     [](Line& l, const std::string& v, std::string& e) {
         return nonEmpty("--data-dir", "a directory", v, l.dataDirectory, e);
     }},
    {"--seed", "", "N", "seed of the game's random numbers: the same seed replays the same game",
     [](Line& l, const std::string& v, std::string& e) {
         // Parsed into a local first, so that the optional seed is set only by a valid number; 0
         // is a valid seed and differs from none given.
         uint64_t seed = 0;
         if (!parseUnsigned(v, seed)) {
             e = "--seed needs a whole number, not '" + v + "'";
             return false;
         }
         l.seed = seed;
         return true;
     }},
    {"--debug", "", "", "debug mode: the engine log goes to standard error",
     [](Line& l, const std::string&, std::string&) { return l.debug = true; }},
    {"--windowed", "", "", "start in a window",
     [](Line& l, const std::string&, std::string&) {
         // This and --fullscreen write the same field, so the later of the two wins.
         l.display = Line::Display::WINDOWED;
         return true;
     }},
    {"--fullscreen", "", "", "start in borderless full screen (F11 or Alt+Enter switch back)",
     [](Line& l, const std::string&, std::string&) {
         l.display = Line::Display::FULLSCREEN;
         return true;
     }},
    {"--start", "", "NAME",
     "open a screen at once: survival, pause, empty-magazine, tutorial, map, board, market, "
     "weapons, leaderboards, options, desktop-options, results, rewarded-video",
     [](Line& l, const std::string& v, std::string& e) {
         // The name is checked while parsing, so a misspelt screen is refused before anything
         // starts.
         if (content::findStartScreen(v) == nullptr) {
             e = "--start knows no screen '" + v + "' (see --help)";
             return false;
         }
         l.startMode = v;
         return true;
     }},
    {"--screenshot", "", "FILE", "write a PNG picture of the window to FILE and exit",
     [](Line& l, const std::string& v, std::string& e) {
         return nonEmpty("--screenshot", "a file name", v, l.screenshotFile, e);
     }},
    {"--after-seconds", "", "S", "seconds of play before the screenshot (default 2)",
     [](Line& l, const std::string& v, std::string& e) {
         return seconds("--after-seconds", v, l.screenshotAfterSeconds, e);
     }},
    {"--demo", "", "", "show the render demo, a crowd of animated enemies, instead of the game",
     [](Line& l, const std::string&, std::string&) { return l.demo = true; }},
    {"--bench-render", "", "N",
     "draw N animated enemies around the survivor, uncapped, and print the frame rate",
     [](Line& l, const std::string& v, std::string& e) {
         uint64_t count = 0;
         // The upper bound also makes the cast to int below exact. 0 is accepted and stays
         // distinct from the default -1, which means no benchmark.
         if (!parseUnsigned(v, count) || count > 100000) {
             e = "--bench-render needs a number of enemies (0 to 100000), not '" + v + "'";
             return false;
         }
         l.benchRenderEnemies = static_cast<int>(count);
         return true;
     }},
    {"--bench-seconds", "", "S", "length of the render benchmark (default 5)",
     [](Line& l, const std::string& v, std::string& e) {
         return seconds("--bench-seconds", v, l.benchSeconds, e);
     }},
    {"--offline", "", "", "never sign in to the game services",
     [](Line& l, const std::string&, std::string&) { return l.offline = true; }},
    {"--scores-dir", "", "DIR",
     "keep the leaderboards' database in DIR (shared by the players of a machine)",
     [](Line& l, const std::string& v, std::string& e) {
         return nonEmpty("--scores-dir", "a directory", v, l.scoresDirectory, e);
     }},
    {"--cloud-dir", "", "DIR", "keep the cloud saved game in DIR (a folder a sync tool shares)",
     [](Line& l, const std::string& v, std::string& e) {
         return nonEmpty("--cloud-dir", "a directory", v, l.cloudDirectory, e);
     }},
};

}  // namespace

std::span<const CommandLine::Option> CommandLine::optionTable() {
    return OPTIONS;
}

engine::Result<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments) {
    std::string error;
    CommandLine line = read(arguments, error);
    // A line filled up to the mistake is not handed out; the caller gets the error alone.
    if (!error.empty()) return engine::Error{error};
    return line;
}

CommandLine CommandLine::read(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    error.clear();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const auto* option =
            std::find_if(std::begin(OPTIONS), std::end(OPTIONS), [&arg](const Option& o) {
                // Most rows have an empty alias; without the check an empty argument would match
                // the first of them.
                return arg == o.name || (!o.alias.empty() && arg == o.alias);
            });
        if (option == std::end(OPTIONS)) {
            error = "unknown option '" + arg + "' (see --help)";
            break;
        }
        std::string value;
        // The row's placeholder decides whether a value follows. For "--seed 7" the index moves on
        // to "7", so the loop next looks at what comes after it. The value is taken as it stands,
        // even when it begins with dashes.
        if (!option->argument.empty()) {
            if (i + 1 >= arguments.size()) {
                error = arg + " needs a value";
                break;
            }
            value = arguments[++i];
        }
        if (!option->apply(line, value, error)) break;
    }
    return line;
}

}  // namespace frontend

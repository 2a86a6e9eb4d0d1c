/*
 * Turns the arguments of a headless run into a filled HeadlessCommandLine or an error message. The
 * parse loop finds each argument in a table by its exact name, takes a value if the row names a
 * placeholder, and hands it to the row's function, which checks and stores it. The first refusal
 * ends the loop with the message in a shared error string, and an empty string at the end means
 * success. The mission numbers of the episode mode are read by the loop itself, since a row's
 * function receives one value.
 */
#include "autoplay/AutoplayCommandLine.h"

#include <algorithm>
#include <charconv>

namespace autoplay {

namespace {

using Line = HeadlessCommandLine;

// Accepts digits only: from_chars skips no blanks and, for an unsigned type, takes no sign, so "
// 5", "+5" and "-5" fail. A number too big for 64 bits fails through ec, and "12x" fails because
// the end pointer stops at the x.
bool parseWhole(const std::string& text, uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // The count of used characters refuses trailing text: "5s" uses 1 of 2. The two bounds
        // also turn away the "nan" and "inf" that stod accepts, as NaN compares false with
        // everything.
        return used == text.size() && out > 0.0 && out < 1e7;
    } catch (const std::exception&) {
        // stod throws when the text holds no number or one outside the range of double; both count
        // as a refusal.
        return false;
    }
}

bool seconds(const char* option, const std::string& value, double& out, std::string& error) {
    if (parseSeconds(value, out)) return true;
    error = std::string(option) + " needs a positive number of seconds, not '" + value + "'";
    return false;
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in Option.
// Rows that return an assignment, such as l.debug = true, set the flag and report success at once.
const HeadlessCommandLine::Option OPTIONS[] = {
    {"--headless", "", "play without a window (with --autoplay)",
     [](Line&, const std::string&, std::string&) { return true; }},
    {"--autoplay", "MODE",
     "a bot plays: survival, tutorial, or episode E P (mission P of episode E); the last line "
     "printed is one JSON object with the run's figures",
     [](Line& l, const std::string& v, std::string& e) {
         l.autoplay = true;
         l.options.mode = v;
         if (v == "survival" || v == "tutorial" || v == "episode") return true;
         e = "--autoplay plays survival, tutorial or episode E P, not '" + v + "'";
         return false;
     }},
    {"--seed", "N", "seed of the game's random numbers (default 1)",
     [](Line& l, const std::string& v, std::string& e) {
         if (parseWhole(v, l.options.seed)) return true;
         e = "--seed needs a whole number, not '" + v + "'";
         return false;
     }},
    {"--max-seconds", "T", "seconds of game time before the bot's survivor dies (default 600)",
     [](Line& l, const std::string& v, std::string& e) {
         return seconds("--max-seconds", v, l.options.maxSeconds, e);
     }},
    {"--invincible", "", "the bot's survivor takes no damage",
     [](Line& l, const std::string&, std::string&) { return l.options.invincible = true; }},
    {"--progress", "S", "every S seconds of game time, a progress line on standard error",
     [](Line& l, const std::string& v, std::string& e) {
         return seconds("--progress", v, l.options.progressEvery, e);
     }},
    {"--games", "N", "N games one after the other, leaving each results screen (soak runs)",
     [](Line& l, const std::string& v, std::string& e) {
         uint64_t games = 0;
         // The range is checked on the 64-bit value, so the cast to int below can't lose anything.
         if (!parseWhole(v, games) || games == 0 || games > 1000000) {
             e = "--games needs a whole number from 1, not '" + v + "'";
             return false;
         }
         l.options.games = static_cast<int>(games);
         return true;
     }},
    {"--data-dir", "DIR", "keep the run's profile in DIR (default: a temporary directory)",
     [](Line& l, const std::string& v, std::string& e) {
         // An empty path stands for "not given" and would make the runner use a temporary
         // directory, so an empty value is refused.
         if (v.empty()) {
             e = "--data-dir needs a directory";
             return false;
         }
         l.options.dataDirectory = v;
         return true;
     }},
    {"--debug", "", "the engine log goes to standard error",
     [](Line& l, const std::string&, std::string&) { return l.debug = true; }},
    {"--scores-dir", "DIR",
     "submit to the score database in DIR (signs in as the local account; default: no game "
     "services)",
     [](Line& l, const std::string& v, std::string& e) {
         if (v.empty()) return (e = "--scores-dir needs a directory", false);
         l.scoresDirectory = v;
         return true;
     }},
    {"--cloud-dir", "DIR", "keep the cloud saved game in DIR (signs in likewise)",
     [](Line& l, const std::string& v, std::string& e) {
         if (v.empty()) return (e = "--cloud-dir needs a directory", false);
         l.cloudDirectory = v;
         return true;
     }},
    {"--leaderboards", "",
     "print the three leaderboards as one JSON object and exit (the database of --scores-dir, "
     "else of --data-dir, else of the default data directory)",
     [](Line& l, const std::string&, std::string&) { return l.leaderboards = true; }},
};

}  // namespace

// The span views a static array, so it stays valid for the whole program.
std::span<const HeadlessCommandLine::Option> HeadlessCommandLine::optionTable() {
    return OPTIONS;
}

engine::Result<HeadlessCommandLine> HeadlessCommandLine::parse(
    const std::vector<std::string>& arguments) {
    std::string error;
    HeadlessCommandLine line = read(arguments, error);
    // A line that was partly filled before the error is dropped here and never reaches the caller.
    if (!error.empty()) return engine::Error{error};
    return line;
}

HeadlessCommandLine HeadlessCommandLine::read(const std::vector<std::string>& arguments,
                                              std::string& error) {
    HeadlessCommandLine line;
    error.clear();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const auto* option = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                                          [&arg](const Option& o) { return arg == o.name; });
        if (option == std::end(OPTIONS)) {
            error = "unknown option '" + arg + "' for a headless run (see --help)";
            return line;
        }
        std::string value;
        // The next argument is taken as the value whatever it looks like: in "--seed --debug" the
        // seed gets "--debug" and refuses it.
        if (!option->argument.empty()) {
            if (i + 1 >= arguments.size()) {
                error = arg + " needs a value";
                return line;
            }
            value = arguments[++i];
        }
        if (!option->apply(line, value, error)) return line;
        if (option->name == "--autoplay" && value == "episode") {
            // The mission: two whole numbers after the mode.
            uint64_t episode = 0, part = 0;
            // The size test comes first because it guards both index reads. With "--headless
            // --autoplay episode 3 2", i is 2 here, the numbers sit at 3 and 4, and i ends at 4
            // for the loop to step past. Episode 1 is out of range, as the tutorial mode plays it.
            if (i + 2 >= arguments.size() || !parseWhole(arguments[i + 1], episode) ||
                !parseWhole(arguments[i + 2], part) || episode < 2 || episode > 10 || part < 1 ||
                part > 9) {
                error =
                    "--autoplay episode needs an episode from 2 to 10 and a mission from 1 to 9";
                return line;
            }
            line.options.episode = static_cast<int>(episode);
            line.options.part = static_cast<int>(part);
            i += 2;
        }
    }
    // Tested after the loop, so the order of the options doesn't matter; an empty argument list
    // ends here too.
    if (!line.autoplay && !line.leaderboards)
        error = "--headless runs the autoplay: add --autoplay survival";
    return line;
}

}  // namespace autoplay

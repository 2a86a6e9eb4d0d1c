#include "autoplay/AutoplayCommandLine.h"

#include <charconv>

namespace autoplay {

namespace {
bool parseWhole(const std::string& text, uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out > 0.0 && out < 1e7;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

HeadlessCommandLine HeadlessCommandLine::parse(const std::vector<std::string>& arguments,
                                               std::string& error) {
    HeadlessCommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return &arguments[++i];
        };
        if (arg == "--headless") {
            continue;
        } else if (arg == "--autoplay") {
            const std::string* mode = value("a mode (survival)");
            if (mode == nullptr) return line;
            line.autoplay = true;
            line.options.mode = *mode;
        } else if (arg == "--seed") {
            const std::string* text = value("a whole number");
            if (text == nullptr) return line;
            if (!parseWhole(*text, line.options.seed)) {
                error = "--seed needs a whole number, not '" + *text + "'";
                return line;
            }
        } else if (arg == "--max-seconds") {
            const std::string* text = value("a number of seconds");
            if (text == nullptr) return line;
            if (!parseSeconds(*text, line.options.maxSeconds)) {
                error = "--max-seconds needs a positive number of seconds, not '" + *text + "'";
                return line;
            }
        } else if (arg == "--games") {
            const std::string* text = value("a number of games");
            if (text == nullptr) return line;
            uint64_t games = 0;
            if (!parseWhole(*text, games) || games == 0 || games > 1000000) {
                error = "--games needs a whole number from 1, not '" + *text + "'";
                return line;
            }
            line.options.games = static_cast<int>(games);
        } else if (arg == "--progress") {
            const std::string* text = value("a number of seconds");
            if (text == nullptr) return line;
            if (!parseSeconds(*text, line.options.progressEvery)) {
                error = "--progress needs a positive number of seconds, not '" + *text + "'";
                return line;
            }
        } else if (arg == "--data-dir") {
            const std::string* dir = value("a directory");
            if (dir == nullptr) return line;
            line.options.dataDirectory = *dir;
        } else if (arg == "--leaderboards") {
            line.leaderboards = true;
        } else if (arg == "--scores-dir" || arg == "--cloud-dir") {
            const std::string* dir = value("a directory");
            if (dir == nullptr) return line;
            if (dir->empty()) {
                error = arg + " needs a directory";
                return line;
            }
            (arg == "--scores-dir" ? line.scoresDirectory : line.cloudDirectory) = *dir;
        } else if (arg == "--invincible") {
            line.options.invincible = true;
        } else if (arg == "--debug") {
            line.debug = true;
        } else {
            error = "unknown option '" + arg + "' for a headless run (see --help)";
            return line;
        }
    }
    if (!line.autoplay && !line.leaderboards)
        error = "--headless runs the autoplay: add --autoplay survival";
    return line;
}

std::string HeadlessCommandLine::usage() {
    return "  --headless --autoplay survival   play a game without a window, by a bot, and print\n"
           "                         its figures as one JSON line\n"
           "    --max-seconds T      seconds of game time before the bot's survivor dies "
           "(600)\n"
           "    --invincible         the bot's survivor takes no damage\n"
           "    --progress S         every S seconds of game time, a progress line on stderr\n"
           "    --games N            N games one after the other (leaving each results screen)\n"
           "    --data-dir DIR       keep the run's profile there (default: a temporary "
           "directory)\n"
           "    --scores-dir DIR     submit to the score database in DIR (signs in as the\n"
           "                         local account; default: no game services)\n"
           "    --cloud-dir DIR      keep the cloud saved game in DIR (signs in likewise)\n"
           "  --leaderboards         print the three leaderboards as one JSON object and exit\n"
           "                         (the database of --scores-dir, else of --data-dir, else\n"
           "                         of the default data directory)\n";
}

}  // namespace autoplay

#include "frontend/CommandLine.h"

#include "content/StartScreens.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace frontend {

namespace {

bool parseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0.0;
    } catch (...) {
        return false;
    }
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine options;
    error.clear();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Options that take a value read it from the next argument.
        const auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--windowed") {
            options.display = Display::WINDOWED;
        } else if (arg == "--fullscreen") {
            options.display = Display::FULLSCREEN;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDirectory)) break;
            if (options.dataDirectory.empty()) {
                error = "--data-dir needs a directory";
                break;
            }
        } else if (arg == "--seed") {
            if (!value(text)) break;
            uint64_t seed = 0;
            if (!parseUnsigned(text, seed)) {
                error = "--seed needs a whole number, not '" + text + "'";
                break;
            }
            options.seed = seed;
        } else if (arg == "--start") {
            if (!value(options.startMode)) break;
            if (content::findStartScreen(options.startMode) == nullptr) {
                error = "--start knows no screen '" + options.startMode + "' (see --help)";
                break;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile)) break;
            if (options.screenshotFile.empty()) {
                error = "--screenshot needs a file name";
                break;
            }
        } else if (arg == "--after-seconds" || arg == "--bench-seconds") {
            if (!value(text)) break;
            double seconds = 0.0;
            if (!parseSeconds(text, seconds)) {
                error = arg + " needs a number of seconds, not '" + text + "'";
                break;
            }
            (arg == "--after-seconds" ? options.screenshotAfterSeconds : options.benchSeconds) =
                seconds;
        } else if (arg == "--bench-render") {
            if (!value(text)) break;
            uint64_t count = 0;
            if (!parseUnsigned(text, count) || count > 100000) {
                error =
                    "--bench-render needs a number of enemies (0 to 100000), not '" + text + "'";
                break;
            }
            options.benchRenderEnemies = static_cast<int>(count);
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            break;
        }
    }
    return options;
}

std::string CommandLine::usage() {
    return "Usage: zerathon [options]\n"
           "  --help                 this text\n"
           "  --version              the version\n"
           "  --data-dir DIR         keep the profile and saved data in DIR\n"
           "  --seed N               seed of the game's random numbers\n"
           "  --debug                write the engine log to standard error\n"
           "  --windowed             start in a window\n"
           "  --fullscreen           start in borderless full screen (F11 or Alt+Enter toggle)\n"
           "  --start NAME           open a screen at once: survival, tutorial, map, board\n"
           "  --screenshot FILE      write a PNG picture of the window to FILE and exit\n"
           "  --after-seconds S      seconds of play before the screenshot (default 2)\n"
           "  --demo                 show the render demo instead of the game\n"
           "  --bench-render N       draw N animated enemies around the survivor and print the\n"
           "                         frame rate\n"
           "  --bench-seconds S      length of the render benchmark (default 5)\n";
}

}  // namespace frontend

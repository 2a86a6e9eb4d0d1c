// Zerathon's executable: the windowed game when the frontend is built, and the headless
// autoplay (--headless) in every build. Both builds read the same command line, so a build
// without a window refuses the same mistakes.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayCommandLine.h"
#include "autoplay/AutoplayRunner.h"
#include "autoplay/LeaderboardReport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "frontend/CommandLine.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/ServiceProvider.h"

#ifdef ZERATHON_HAS_FRONTEND
#include "frontend/FrontendApp.h"
#include "platform/settings/DesktopSettings.h"
#endif

namespace {

constexpr int USAGE_ERROR = 2;  // exit status of a mistake on the command line

// The precision form of %s prints exactly size() characters, so the version text needs no
// terminating zero; printf takes the precision as an int, hence the cast.
void printVersion() {
    std::printf("zerathon %.*s\n", static_cast<int>(engine::Application::version().size()),
                engine::Application::version().data());
}

// Compares whole arguments and knows nothing of option values: "--headless=1" does not match
// "--headless", while a value that happens to equal the flag does.
bool has(const std::vector<std::string>& arguments, const char* flag) {
    return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
}

// The help's layout, which the build also turns into the manual page: a heading ends with a
// colon at the start of a line; an entry is indented by two spaces, its term followed by at
// least two spaces and its text, further lines of text indented to the text's column.
constexpr size_t TEXT_COLUMN = 25;
// Text therefore gets 79 - 25 = 54 columns on each line.
constexpr size_t LINE_WIDTH = 79;

// Wraps greedily: the term opens the first line, and the text follows in pieces of at most 54
// characters, each padded to the text column. Widths count bytes, so text beyond ASCII would wrap
// early. The text should not be empty, as a line holding a short term is written only together
// with a piece of text.
void appendEntry(std::string& out, std::string_view term, std::string_view text) {
    std::string line = "  " + std::string(term);
    // A term of up to 21 characters shares its line with the text (2 + 21 + 2 = 25); a longer one
    // stands alone, and the text starts on the next line.
    if (line.size() + 2 > TEXT_COLUMN) {
        out += line + "\n";
        line.clear();
    }
    line.resize(TEXT_COLUMN, ' ');
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + (LINE_WIDTH - TEXT_COLUMN));
        if (end < text.size()) {
            // The search includes the character at end, so a word finishing exactly at the limit
            // stays on this line. When no space lies after start, the word is cut at the limit,
            // which keeps the loop advancing.
            const size_t space = text.rfind(' ', end);
            if (space != std::string_view::npos && space > start) end = space;
        }
        line += text.substr(start, end - start);
        out += line + "\n";
        line.assign(TEXT_COLUMN, ' ');
        start = end;
        // Spaces at the break are dropped, so the next line starts exactly at the text column.
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
}

// Joins the parts that are present: alias "-a", name "--abc" and argument "DIR" give "-a, --abc
// DIR". The requires test lets option types without an alias member use the same template.
template <typename Option>
std::string term(const Option& option) {
    std::string text;
    if constexpr (requires { option.alias; }) {
        if (!option.alias.empty()) text = std::string(option.alias) + ", ";
    }
    text += option.name;
    if (!option.argument.empty()) text += " " + std::string(option.argument);
    return text;
}

// Option is deduced from the argument, so the tables must already be std::span<const T>; a vector
// or an array would not convert here.
template <typename Option>
void appendOptions(std::string& out, std::span<const Option> options) {
    for (const Option& option : options)
        appendEntry(out, term(option), option.help);
}

// The two option lists come from the command-line classes' own tables, so an option added there
// appears here too. The other sections are written by hand and must be kept in step with the code;
// the opening text is also broken into lines by hand, because only appendEntry wraps.
std::string helpText() {
    std::string out =
        "Usage: zerathon [OPTION]...\n"
        "       zerathon --headless --autoplay survival [OPTION]...\n"
        "\n"
        "Zerathon is a top-down twin-stick shooter: your survivor stands on an alien planet and\n"
        "fights giant spiders, monsters, mutants and spider nests. The left stick moves, the\n"
        "right stick aims and fires; the keyboard and mouse or a gamepad work the same sticks.\n"
        "Without options the game opens at its main menu.\n"
        "\n"
        "Options:\n";
    appendOptions(out, frontend::CommandLine::optionTable());
    out += "\nHeadless runs:\n";
    appendOptions(out, autoplay::HeadlessCommandLine::optionTable());
    out += "\nFiles:\n";
    appendEntry(out, "$XDG_DATA_HOME/zerathon/",
                "the game's data: the profile \"gamedat.sav\" (wallet, best results, options, "
                "weapons, campaign), the leaderboards and the cloud saved game of this machine; "
                "by default ~/.local/share/zerathon/");
    appendEntry(out, "$XDG_CACHE_HOME/zerathon/",
                "\"pictures.bin\", the game's painted pictures kept so that the next start "
                "reads them instead of painting them again; made again when missing or of "
                "another build (with --data-dir, in its folder \"cache\"); by default "
                "~/.cache/zerathon/");
    out += "\nEnvironment:\n";
    appendEntry(out, "XDG_DATA_HOME", "where the data directory goes (default ~/.local/share)");
    appendEntry(out, "XDG_CACHE_HOME", "where the kept pictures go (default ~/.cache)");
    appendEntry(out, "SDL_AUDIODRIVER", "dummy plays without a sound card");
    out += "\nExit status:\n";
    appendEntry(out, "0", "done");
    appendEntry(out, "1", "the game could not run, or the autoplay did not reach the results");
    appendEntry(out, "2", "a mistake on the command line");
    return out;
}

// Returns the exit status so that callers can report and leave in one statement.
int refuse(const std::string& message) {
    std::fprintf(stderr, "zerathon: %s\n", message.c_str());
    return USAGE_ERROR;
}

// Results go to stdout as JSON and messages to stderr, so the output can be piped on even when
// something is reported.
int runHeadless(const std::vector<std::string>& arguments) {
    const auto parsed = autoplay::HeadlessCommandLine::parse(arguments);
    if (!parsed) return refuse(parsed.error().message);
    const autoplay::HeadlessCommandLine& line = parsed.value();
    std::string error;
    engine::Application::setDebugMode(line.debug);
    engine::Log::setEnabled(line.debug);
    // The leaderboard report wins over a run: it returns before any services are installed or a
    // game is played.
    if (line.leaderboards) {
        // The override has to be set before dataDirectory() is asked below; a scores directory on
        // the command line still takes precedence over both.
        if (!line.options.dataDirectory.empty())
            engine::Application::setDataDirectoryOverride(line.options.dataDirectory);
        const std::filesystem::path scores = line.scoresDirectory.empty()
                                                 ? engine::Application::dataDirectory()
                                                 : line.scoresDirectory;
        const std::string json = autoplay::leaderboardsJson(scores, error);
        if (!error.empty()) {
            std::fprintf(stderr, "zerathon: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", json.c_str());
        return 0;
    }
    // One of the two directories is enough to install the services; the other is then passed on
    // empty. This has to happen before the run starts.
    if (!line.scoresDirectory.empty() || !line.cloudDirectory.empty())
        platform::services::installDesktopServices(line.scoresDirectory, line.cloudDirectory);
    // An error text does not end the function here: the result is still printed, and the exit
    // status is taken from the result alone.
    const autoplay::AutoplayResult result = autoplay::runAutoplay(line.options, error);
    if (!error.empty()) std::fprintf(stderr, "zerathon: %s\n", error.c_str());
    std::printf("%s\n", autoplay::toJson(result).c_str());
    return autoplay::exitStatus(result);
}

}  // namespace

// The raw arguments are searched before any parsing because headless runs have a parser of their
// own, which receives the complete list, flag included.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (has(arguments, "--headless") || has(arguments, "--leaderboards"))
        return runHeadless(arguments);
    const auto parsed = frontend::CommandLine::parse(arguments);
    if (!parsed) return refuse(parsed.error().message);
    const frontend::CommandLine& options = parsed.value();
    // Help and version are answered before the data directory is touched, so they work where it is
    // unusable and in builds without a window. Given both, the help wins.
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        printVersion();
        return 0;
    }
#ifdef ZERATHON_HAS_FRONTEND
    if (!options.dataDirectory.empty()) {
        engine::Application::setDataDirectoryOverride(options.dataDirectory);
    }
    // Checked after the override, so that the chosen directory is the one tested, and before
    // settings are loaded or services installed.
    if (const engine::Status usable = engine::Application::checkDataDirectory(); !usable) {
        std::fprintf(stderr, "zerathon: %s\n", usable.error().message.c_str());
        return 2;
    }
    engine::Application::setDebugMode(options.debug);
    engine::Log::setEnabled(options.debug);
    // The windowed game signs in as the local account and keeps scores and the cloud saved
    // game on this machine, unless it is to stay offline (--offline, or the settings' switch);
    // the cloud folder is the command line's, else the settings'. Headless runs stay without
    // services unless given their directories.
    const platform::settings::Settings settings =
        platform::settings::load(platform::settings::settingsFile(options.dataDirectory)).settings;
    const std::string cloud =
        options.cloudDirectory.empty() ? settings.cloudFolder : options.cloudDirectory;
    platform::services::installDesktopServices(options.scoresDirectory, cloud);
    // Done after the install so that the null factory has the last word; either the option or the
    // setting is enough to switch the game services off.
    if (options.offline || !settings.gameServices) {
        platform::services::ServiceProvider::setGameServicesFactory(nullptr);
    }
    return frontend::runFrontend(options);
#else
    return refuse("this build has no window: run it with --headless --autoplay survival");
#endif
}

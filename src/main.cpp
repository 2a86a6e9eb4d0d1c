// Zerathon's executable: the windowed game when the frontend is built, and the headless
// autoplay (--headless) in every build.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "autoplay/AutoplayCommandLine.h"
#include "autoplay/AutoplayRunner.h"
#include "autoplay/LeaderboardReport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/services/DesktopGameServices.h"
#include "platform/services/ServiceProvider.h"

#ifdef ZERATHON_HAS_FRONTEND
#include "frontend/CommandLine.h"
#include "frontend/FrontendApp.h"
#endif

namespace {

void printVersion() {
    std::printf("zerathon %.*s\n", static_cast<int>(engine::Application::version().size()),
                engine::Application::version().data());
}

bool has(const std::vector<std::string>& arguments, const char* flag) {
    return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
}

int runHeadless(const std::vector<std::string>& arguments) {
    std::string error;
    const auto line = autoplay::HeadlessCommandLine::parse(arguments, error);
    if (!error.empty()) {
        std::fprintf(stderr, "zerathon: %s\n", error.c_str());
        return 2;
    }
    engine::Application::setDebugMode(line.debug);
    engine::Log::setEnabled(line.debug);
    if (line.leaderboards) {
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
    if (!line.scoresDirectory.empty() || !line.cloudDirectory.empty())
        platform::services::installDesktopServices(line.scoresDirectory, line.cloudDirectory);
    const autoplay::AutoplayResult result = autoplay::runAutoplay(line.options, error);
    if (!error.empty()) std::fprintf(stderr, "zerathon: %s\n", error.c_str());
    std::printf("%s\n", autoplay::toJson(result).c_str());
    return result.completed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (has(arguments, "--version")) {
        printVersion();
        return 0;
    }
    if (has(arguments, "--headless") || has(arguments, "--leaderboards"))
        return runHeadless(arguments);
#ifdef ZERATHON_HAS_FRONTEND
    std::string error;
    const frontend::CommandLine options = frontend::CommandLine::parse(arguments, error);
    if (!error.empty()) {
        std::fprintf(stderr, "zerathon: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(frontend::CommandLine::usage().c_str(), stdout);
        std::fputs(autoplay::HeadlessCommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (!options.dataDirectory.empty()) {
        engine::Application::setDataDirectoryOverride(options.dataDirectory);
    }
    engine::Application::setDebugMode(options.debug);
    engine::Log::setEnabled(options.debug);
    // The windowed game signs in as the local account and keeps scores and the cloud saved
    // game on this machine, unless it is to stay offline; headless runs stay without services
    // unless given their directories.
    platform::services::installDesktopServices(options.scoresDirectory, options.cloudDirectory);
    if (options.offline) platform::services::ServiceProvider::setGameServicesFactory(nullptr);
    return frontend::runFrontend(options);
#else
    if (has(arguments, "--help")) {
        std::puts("usage: zerathon --version | --headless --autoplay survival [options]");
        std::fputs(autoplay::HeadlessCommandLine::usage().c_str(), stdout);
        return 0;
    }
    printVersion();
    std::puts("This build has no window: run it with --headless --autoplay survival.");
    return 0;
#endif
}

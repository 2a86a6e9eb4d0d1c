// Zerathon's executable: the windowed game when the frontend is built, else a headless build
// that only answers --version.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"

#ifdef ZERATHON_HAS_FRONTEND
#include "frontend/CommandLine.h"
#include "frontend/FrontendApp.h"
#endif

namespace {

void printVersion() {
    std::printf("zerathon %.*s\n", static_cast<int>(engine::Application::version().size()),
                engine::Application::version().data());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef ZERATHON_HAS_FRONTEND
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const frontend::CommandLine options = frontend::CommandLine::parse(arguments, error);
    if (!error.empty()) {
        std::fprintf(stderr, "zerathon: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(frontend::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        printVersion();
        return 0;
    }
    if (!options.dataDirectory.empty()) {
        engine::Application::setDataDirectoryOverride(options.dataDirectory);
    }
    engine::Application::setDebugMode(options.debug);
    engine::Log::setEnabled(options.debug);
    if (options.headless) {
        std::fputs("zerathon: the headless game comes with autoplay; nothing to run yet\n", stderr);
        return 0;
    }
    return frontend::runFrontend(options);
#else
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            printVersion();
            return 0;
        }
    }
    printVersion();
    std::puts("This is the headless build: the game window is not built.");
    return 0;
#endif
}

// Zerathon's executable.
#include <cstdio>
#include <cstring>

#include "engine/Application.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zerathon %.*s\n", static_cast<int>(engine::Application::version().size()),
                        engine::Application::version().data());
            return 0;
        }
    }
    std::printf("zerathon %.*s: the game window is not built yet; this is the headless build.\n",
                static_cast<int>(engine::Application::version().size()),
                engine::Application::version().data());
    return 0;
}

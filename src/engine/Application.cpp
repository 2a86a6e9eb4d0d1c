#include "engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/Log.h"

extern char** environ;

#ifndef ZERATHON_VERSION
#define ZERATHON_VERSION "0.0.0"
#endif

namespace engine {

namespace {
bool quitFlag = false;
bool debugFlag = false;
Application::Clock clockOverride;
Application::UrlOpener urlOpener;
std::filesystem::path dataDirOverride;

LocalDate systemDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

bool runXdgOpen(const std::string& address) {
    // argv is passed as is: the address is one argument and no shell ever sees it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::write("Application - xdg-open could not be started");
        return false;
    }
    // xdg-open hands the address to the browser and returns at once.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

std::string_view Application::version() { return ZERATHON_VERSION; }

void Application::quit() { quitFlag = true; }
bool Application::quitRequested() { return quitFlag; }
void Application::resetQuit() { quitFlag = false; }

LocalDate Application::localDate() { return clockOverride ? clockOverride() : systemDate(); }
void Application::setClock(Clock clock) { clockOverride = std::move(clock); }

std::filesystem::path Application::dataDirectory() {
    std::filesystem::path dir = dataDirOverride;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg != nullptr && xdg[0] == '/') {
            dir = std::filesystem::path(xdg) / "zerathon";
        } else if (home != nullptr && home[0] != '\0') {
            dir = std::filesystem::path(home) / ".local" / "share" / "zerathon";
        } else {
            dir = std::filesystem::current_path() / "zerathon-data";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::write("Application - cannot create the data directory " + dir.string() + ": " +
                   ec.message());
        return {};
    }
    return dir;
}

void Application::setDataDirectoryOverride(std::filesystem::path directory) {
    dataDirOverride = std::move(directory);
}

bool Application::openUrl(const std::string& address) {
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!web) {
        Log::write("Application - not a web address, not opened");
        return false;
    }
    return urlOpener ? urlOpener(address) : runXdgOpen(address);
}

void Application::setUrlOpener(UrlOpener opener) { urlOpener = std::move(opener); }

void Application::setDebugMode(bool debug) { debugFlag = debug; }
bool Application::debugMode() { return debugFlag; }

}  // namespace engine

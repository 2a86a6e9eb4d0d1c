/*
 * Keeps a few process-wide settings in file-local variables and answers static calls from them.
 * The clock and the address opener each have a replaceable function, and an empty one selects the
 * system's own. The data directory is worked out afresh on each call, so a new override or
 * environment takes effect at the next one. quit only raises a flag, which stays up until
 * resetQuit, so the caller runs on until something asks quitRequested.
 */
#include "engine/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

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
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 arrives as 124, 2, 5 and leaves as
    // 2024, 3, 5.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// The override when set, else $XDG_DATA_HOME/zerathon, else ~/.local/share/zerathon.
std::filesystem::path chosenDataDirectory() {
    if (!dataDirOverride.empty()) return dataDirOverride;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute path counts. A relative value such as "data" falls through to HOME, since
    // it would move with the directory the game is started from.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "zerathon";
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "zerathon";
    }
    return std::filesystem::current_path() / "zerathon-data";
}

bool runXdgOpen(const std::string& address) {
    // argv is passed as is: the address is one argument and no shell ever sees it.
    std::string program = "xdg-open";
    // The argument list must end with a null pointer, and its type wants writable characters,
    // hence the std::string for the program name and the cast.
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::write("Application - xdg-open could not be started");
        return false;
    }
    // xdg-open hands the address to the browser and returns at once.
    int status = 0;
    // Collects the child, so that no zombie process stays behind, and blocks until it exits. An
    // end by signal counts as failure, like a non-zero exit code.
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
    const std::filesystem::path dir = chosenDataDirectory();
    std::error_code ec;
    // A directory that already exists is no error here, so repeated calls are harmless.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::write("Application - cannot create the data directory " + dir.string() + ": " +
                   ec.message());
        return {};
    }
    return dir;
}

Status Application::checkDataDirectory() {
    const std::filesystem::path dir = chosenDataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Error{"cannot create the data directory " + dir.string() + ": " + ec.message()};
    if (!std::filesystem::is_directory(dir, ec)) {
        return Error{"the data directory " + dir.string() + " is not a directory"};
    }
    // A block's worth, so that a full disk shows here and not only at the first save.
    constexpr std::size_t PROBE_SIZE = 4096;
    const std::filesystem::path probe = dir / (".zerathon-check-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail when the name exists, so no existing file is overwritten; the
    // process id in the name keeps two running copies apart.
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Error{"cannot write in the data directory " + dir.string() + ": " +
                     std::strerror(errno)};
    }
    const std::vector<char> block(PROBE_SIZE, 0);
    // A short write, say 1000 of 4096 bytes, counts as failure, and fsync then does not run.
    const bool written = ::write(fd, block.data(), block.size()) ==
                             static_cast<ssize_t>(block.size()) &&
                         ::fsync(fd) == 0;
    // Taken at once, because close and unlink below may change errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    ::unlink(probe.c_str());
    if (!written || !closed) {
        return Error{"cannot write in the data directory " + dir.string() + ": " +
                     std::strerror(written ? errno : writeError)};
    }
    return {};
}

void Application::setDataDirectoryOverride(std::filesystem::path directory) {
    dataDirOverride = std::move(directory);
}

bool Application::openUrl(const std::string& address) {
    // rfind from position 0 can match only at the start, so this is a prefix test, and a
    // case-sensitive one. It comes before the choice of opener, so a replacement opener gets only
    // addresses that pass it.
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

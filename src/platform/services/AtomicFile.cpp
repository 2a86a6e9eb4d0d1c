/*
 * Replaces and reads whole files through POSIX calls, turning failures into error values with the
 * system's reason. write fills a temporary file, flushes it and renames it over the target, so the
 * target's name does not point to partial contents. read checks the kind and size of the opened
 * file before it loads it.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace platform::services {

namespace {

// Reads errno, so it must run before any other call that could change it.
engine::Error failure(const std::string& what, const std::filesystem::path& file) {
    return engine::Error{what + " " + file.string() + ": " + std::strerror(errno)};
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A single write may take only part of the bytes, so the rest is offered again. Signal
// interruptions are retried, while a result of 0 counts as failure to avoid looping forever.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Tells apart temporary files made by one process; the process id in the name does so between
// processes.
std::atomic<unsigned> temporaryCounter{0};

}  // namespace

engine::Status AtomicFile::write(const std::filesystem::path& file,
                                 std::span<const std::uint8_t> bytes) {
    const std::filesystem::path directory =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::path temporary;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        temporary = directory / ("." + file.filename().string() + "." + std::to_string(::getpid()) +
                                 "." + std::to_string(temporaryCounter++) + ".tmp");
        // A name already in use gives EEXIST, and the next attempt takes a new number.
        out.fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out.fd < 0 && errno != EEXIST) return failure("cannot create", temporary);
    }
    if (out.fd < 0) return failure("cannot create", temporary);

    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
        // The error is built first, since unlink may overwrite errno.
        const engine::Error error = failure("cannot write", temporary);
        ::unlink(temporary.c_str());
        return error;
    }
    ::close(out.fd);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another file.
    out.fd = -1;
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const engine::Error error = failure("cannot replace", file);
        ::unlink(temporary.c_str());
        return error;
    }
    Descriptor dir;
    dir.fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so a failure here leaves the new contents in place, though
    // not surely on disk.
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) return failure("cannot flush", directory);
    return {};
}

engine::Result<std::vector<std::uint8_t>> AtomicFile::read(const std::filesystem::path& file) {
    Descriptor in;
    in.fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in.fd < 0) return failure("cannot open", file);
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return failure("cannot examine", file);
    if (!S_ISREG(info.st_mode)) return engine::Error{file.string() + " is not a regular file"};
    if (static_cast<std::uint64_t>(info.st_size) > MAX_FILE_SIZE)
        return engine::Error{file.string() + " is too large"};
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    while (true) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure("cannot read", file);
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        // Checked again while reading, because the file may have grown since fstat.
        if (bytes.size() > MAX_FILE_SIZE) return engine::Error{file.string() + " is too large"};
    }
    return bytes;
}

}  // namespace platform::services

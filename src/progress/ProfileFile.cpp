#include "progress/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace progress {

namespace {

using engine::Error;
using engine::Status;

std::string reason(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes a descriptor on every path out of a scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and tells whether that succeeded (a late write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes, flushes and closes; the failing step's reason, or none.
std::optional<std::string> writeDurably(Descriptor& fd, std::span<const std::uint8_t> bytes,
                                        const std::filesystem::path& path) {
    if (!writeAll(fd.get(), bytes)) return reason("cannot write", path);
    if (::fsync(fd.get()) != 0) return reason("cannot flush", path);
    if (!fd.close()) return reason("cannot close", path);
    return std::nullopt;
}

void flushDirectoryOf(const std::filesystem::path& file) {
    const std::filesystem::path directory =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// "<file><suffix>" for n = 0, else "<file><suffix>.<n>".
std::filesystem::path keptName(const std::filesystem::path& file, std::string_view suffix, int n) {
    std::filesystem::path name = file;
    name += std::string(suffix);
    if (n > 0) name += "." + std::to_string(n);
    return name;
}

Error everyNameTaken(const std::filesystem::path& file, std::string_view suffix) {
    return {"every name up to " + keptName(file, suffix, ProfileFile::MAX_KEPT_FILES - 1).string() +
            " is taken"};
}

// Creates a file that did not exist, never through a link: O_EXCL refuses any name in use.
int createExclusive(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// A name no other save of this or another process picks: the process id and a counter, mixed
// with the clock in case an earlier process of the same id left one.
std::string uniqueTag(int attempt) {
    static unsigned counter = 0;
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
           std::to_string((ticks ^ (ticks >> 20)) % 1000000) + "-" + std::to_string(attempt);
}

}  // namespace

engine::Result<std::vector<std::uint8_t>, ProfileFile::ReadError> ProfileFile::read(
    const std::filesystem::path& file) {
    using Kind = ReadError::Kind;
    // Non-blocking, so that a FIFO in its place cannot hold the start-up waiting for a writer.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return ReadError{Kind::Unreadable, reason("cannot open", file)};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return ReadError{Kind::Unreadable, reason("cannot look at", file)};
    }
    if (!S_ISREG(info.st_mode)) {
        return ReadError{Kind::NotRegular, file.string() + " is not a regular file"};
    }
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_SIZE) {
        return ReadError{Kind::TooLarge, file.string() + " holds " + std::to_string(info.st_size) +
                                             " bytes, more than " + std::to_string(MAX_FILE_SIZE)};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadError{Kind::Unreadable, reason("cannot read", file)};
        if (n == 0) break;  // shrank meanwhile
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

Status ProfileFile::write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    constexpr int ATTEMPTS = 16;
    std::filesystem::path temporary;
    int created = -1;
    for (int attempt = 0; attempt < ATTEMPTS && created < 0; ++attempt) {
        temporary = file;
        temporary += std::string(TEMPORARY_INFIX) + uniqueTag(attempt);
        created = createExclusive(temporary);
        if (created < 0 && errno != EEXIST) return Error{reason("cannot create", temporary)};
    }
    if (created < 0) return Error{reason("cannot create", temporary)};
    Descriptor fd(created);
    std::optional<std::string> failure = writeDurably(fd, bytes, temporary);
    if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0) {
        failure = reason("cannot rename over the profile", temporary);
    }
    if (failure) {
        ::unlink(temporary.c_str());
        return Error{*failure};
    }
    // The rename is durable once the directory is flushed; the new file is in place already,
    // so a directory that cannot be flushed is no failure of the save.
    flushDirectoryOf(file);
    return {};
}

engine::Result<std::filesystem::path> ProfileFile::moveAside(const std::filesystem::path& file,
                                                             std::string_view suffix) {
    for (int n = 0; n < MAX_KEPT_FILES; ++n) {
        const std::filesystem::path aside = keptName(file, suffix, n);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        if (::rename(file.c_str(), aside.c_str()) != 0) return Error{reason("cannot rename", file)};
        return aside;
    }
    return everyNameTaken(file, suffix);
}

engine::Result<std::filesystem::path> ProfileFile::keepCopy(const std::filesystem::path& file,
                                                            std::span<const std::uint8_t> bytes,
                                                            std::string_view suffix) {
    for (int n = 0; n < MAX_KEPT_FILES; ++n) {
        const std::filesystem::path copy = keptName(file, suffix, n);
        const int created = createExclusive(copy);
        if (created < 0) {
            if (errno == EEXIST) continue;
            return Error{reason("cannot create", copy)};
        }
        Descriptor fd(created);
        if (const std::optional<std::string> failure = writeDurably(fd, bytes, copy)) {
            ::unlink(copy.c_str());
            return Error{*failure};
        }
        flushDirectoryOf(file);
        return copy;
    }
    return everyNameTaken(file, suffix);
}

void ProfileFile::removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(TEMPORARY_INFIX);
    std::error_code ec;
    const std::filesystem::path directory =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& entry = it->path();
        // unlink removes a link itself, never what it points to; directories are left alone.
        if (entry.filename().string().starts_with(prefix)) ::unlink(entry.c_str());
    }
}

}  // namespace progress

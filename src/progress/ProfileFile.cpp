#include "progress/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace progress {

namespace {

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

}  // namespace

ProfileFile::ReadStatus ProfileFile::read(const std::filesystem::path& file,
                                          std::vector<std::uint8_t>& bytes, std::string& error) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = reason("cannot open", file);
        return ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = file.string() + " is not a regular file";
        return ReadStatus::Failed;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_SIZE) {
        error = file.string() + " holds " + std::to_string(info.st_size) + " bytes, more than " +
                std::to_string(MAX_FILE_SIZE);
        return ReadStatus::TooLarge;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = reason("cannot read", file);
            return ReadStatus::Failed;
        }
        if (n == 0) break;  // shrank meanwhile
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return ReadStatus::Ok;
}

bool ProfileFile::write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                        std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        error = reason("cannot create", temporary);
        return false;
    }
    const char* failure = nullptr;
    if (!writeAll(fd.get(), bytes)) {
        failure = "cannot write";
    } else if (::fsync(fd.get()) != 0) {
        failure = "cannot flush";
    } else if (!fd.close()) {
        failure = "cannot close";
    } else if (::rename(temporary.c_str(), file.c_str()) != 0) {
        failure = "cannot rename over the profile";
    }
    if (failure != nullptr) {
        error = reason(failure, temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable once the directory is flushed; the new file is in place already,
    // so a directory that cannot be flushed is no failure of the save.
    const std::filesystem::path directory =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

std::optional<std::filesystem::path> ProfileFile::moveAside(const std::filesystem::path& file,
                                                            std::string& error) {
    for (int n = 0; n < MAX_DAMAGED_FILES; ++n) {
        std::filesystem::path aside = file;
        aside += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            error = reason("cannot rename", file);
            return std::nullopt;
        }
        return aside;
    }
    error = "every name up to " + file.string() + ".damaged." +
            std::to_string(MAX_DAMAGED_FILES - 1) + " is taken";
    return std::nullopt;
}

}  // namespace progress

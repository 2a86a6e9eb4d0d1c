#pragma once
// The profile's file on disk: bounded reading, atomic replacement, and keeping a damaged file
// aside. Plain POSIX calls; no outside input ever names a path here.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace progress {

class ProfileFile {
  public:
    // Larger files are no profile (a full one is a few kilobytes).
    static constexpr std::size_t MAX_FILE_SIZE = 16 << 20;
    // Damaged files kept aside at most: gamedat.sav.damaged, then .damaged.1 to .damaged.999.
    static constexpr int MAX_DAMAGED_FILES = 1000;

    enum class ReadStatus { Ok, TooLarge, Failed };

    // Reads a whole file. TooLarge beyond MAX_FILE_SIZE; Failed when it cannot be opened or
    // read, with the reason in `error`.
    static ReadStatus read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                           std::string& error);

    // Replaces `file` by `bytes` so that it holds either the old or the new contents whatever
    // happens: writes "<file>.tmp" in the same directory, flushes it to disk, renames it over
    // `file` and flushes the directory. On failure the old file is untouched, the temporary
    // file removed, and `error` says why.
    static bool write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      std::string& error);

    // Renames `file` to the first free name of "<file>.damaged", "<file>.damaged.1", ...
    // (never over an earlier one) and answers that name; none (with `error`) when it cannot.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                          std::string& error);
};

}  // namespace progress

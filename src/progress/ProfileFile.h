#pragma once
// The profile's file on disk: bounded reading that never blocks, atomic replacement through a
// temporary file of its own, and keeping a file aside (damaged) or a copy of it (replaced).
// Plain POSIX calls; no outside input ever names a path here.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace progress {

class ProfileFile {
  public:
    // Larger files are no profile (a full one is a few kilobytes).
    static constexpr std::size_t MAX_FILE_SIZE = 16 << 20;
    // Files kept aside under one suffix at most: "<file><suffix>", then "<suffix>.1" to ".999".
    static constexpr int MAX_KEPT_FILES = 1000;
    // Suffixes of the files kept aside: an unreadable profile, and one replaced by a reset.
    static constexpr std::string_view DAMAGED_SUFFIX = ".damaged";
    static constexpr std::string_view OLD_SUFFIX = ".old";
    // Temporary files of a save are "<file>.tmp.<unique>".
    static constexpr std::string_view TEMPORARY_INFIX = ".tmp.";

    struct ReadError {
        enum class Kind : std::uint8_t {
            Unreadable,  // it cannot be opened or read now; it may be fine (permissions, I/O)
            NotRegular,  // a directory, a FIFO, a device or a socket: no profile
            TooLarge,    // beyond MAX_FILE_SIZE: no profile
        };
        Kind kind = Kind::Unreadable;
        std::string message;
    };

    // Reads a whole regular file. The open never waits (a FIFO answers NotRegular at once).
    static engine::Result<std::vector<std::uint8_t>, ReadError> read(
        const std::filesystem::path& file);

    // Replaces `file` by `bytes` so that it holds either the old or the new contents whatever
    // happens: writes a fresh temporary file in the same directory (created exclusively, never
    // through a link left there), flushes it to disk, renames it over `file` and flushes the
    // directory. On failure the old file is untouched and the temporary file removed.
    static engine::Status write(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes);

    // Renames `file` to the first free name of "<file><suffix>", "<file><suffix>.1", ... (never
    // over an earlier one) and answers that name.
    static engine::Result<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                           std::string_view suffix);

    // Writes `bytes` (the contents of `file`) durably to the first free name of the same
    // series, leaving `file` in place, and answers that name.
    static engine::Result<std::filesystem::path> keepCopy(const std::filesystem::path& file,
                                                          std::span<const std::uint8_t> bytes,
                                                          std::string_view suffix);

    // Removes the temporary files that saves cut short (a crash, a kill) left beside `file`.
    static void removeStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace progress

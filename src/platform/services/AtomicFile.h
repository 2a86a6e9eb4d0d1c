#pragma once
// Whole files written so that a reader sees the old contents or the new, never a mix: a fresh
// temporary file beside the target (O_EXCL | O_NOFOLLOW, so nothing planted there is followed
// or reused), flushed to disk, renamed over the target, then the directory flushed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/Result.h"

namespace platform::services {

class AtomicFile {
  public:
    // Larger files are refused by read (no saved game or record comes near it).
    static constexpr std::size_t MAX_FILE_SIZE = 16 << 20;

    static engine::Status write(const std::filesystem::path& file,
                                std::span<const std::uint8_t> bytes);
    // The whole file; fails for a missing file, a link, something that is not a regular file,
    // or a file beyond MAX_FILE_SIZE.
    static engine::Result<std::vector<std::uint8_t>> read(const std::filesystem::path& file);
};

}  // namespace platform::services

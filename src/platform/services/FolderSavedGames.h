#pragma once
// Cloud saved games kept as files in a folder that a sync tool shares between machines: the
// bytes of a saved game in "<name>.sav" and its played amount in "<name>.played" beside it,
// each written atomically (see AtomicFile), the bytes first, so that a record never claims
// more play than the bytes beside it hold. Names are plain (letters, digits, '_' and '-').

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace platform::services {

class FolderSavedGames {
  public:
    explicit FolderSavedGames(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // A name this folder accepts: 1 to 64 letters, digits, '_' or '-'.
    static bool isValidName(std::string_view name);

    // The played amount recorded for the saved game; 0 when it has none.
    engine::Result<std::int64_t> playedAmount(std::string_view name) const;
    // The bytes of the saved game; empty when it was never written.
    engine::Result<std::vector<std::uint8_t>> read(std::string_view name) const;
    // Replaces the bytes and, when given, the played amount.
    engine::Status write(std::string_view name, const std::vector<std::uint8_t>& bytes,
                         std::optional<std::int64_t> playedAmount);

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path file(std::string_view name, std::string_view extension) const;
    std::filesystem::path folder_;
};

}  // namespace platform::services

#pragma once
// How much this device's profile has been played: a count that every save point after a game,
// a reward, a purchase or an unlock raises by one. The cloud saved game carries the count of
// the profile it holds beside its bytes, so that on sign-in the further-played side wins.
//
// Kept in "gamedat.played" beside the profile with a digest of the cloud payload it counted.
// When the profile no longer matches that digest (a new profile after a damaged or missing
// file, a profile copied in by hand) the count is not trusted and reads as 0: a count never
// lends its weight to a profile it did not count.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace progress {

class GameData;

class PlayedAmount {
  public:
    static constexpr std::string_view FILE_NAME = "gamedat.played";

    // The count kept for `profile`: 0 when there is none, it cannot be read, or it was kept
    // for another profile.
    static std::int64_t load(const GameData& profile);
    // Keeps `count` for `profile` (written atomically); false, logged, when it cannot.
    static bool store(std::int64_t count, const GameData& profile);
    // The file: the data directory followed by FILE_NAME; empty without a directory.
    static std::filesystem::path filePath();
    // The digest that ties a count to a profile: FNV-1a (64 bits) of its cloud payload.
    static std::uint64_t digest(std::span<const std::uint8_t> payload);
};

}  // namespace progress

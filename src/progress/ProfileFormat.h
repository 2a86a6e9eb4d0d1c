#pragma once
// The profile's object graph in the MS-NRBF format: `GameData` (the file "gamedat.sav") and
// `OnlineGameData` (the cloud payload), mapped onto the record model and back.
//
// Reading maps classes by their names and ignores library names (other builds of the game name
// other libraries, and the generic list names carry them too). Members are found by name;
// members the graph does not know are ignored. A stream that holds any class outside the graph,
// an array that is not a list's items, a member of the wrong type or a missing member is
// rejected with an UnexpectedContent error at the offending object's offset. Null entries
// within a list's size are left out, a null reward date reads as an empty one, and weapon
// levels outside 0 to 5 read as the nearest of the two.
//
// A profile of version 17 or less (or one without a usable version) is reset by the game, so
// when such a stream does not map whole, only its version and its reached level are taken.
//
// Writing uses the standard writer's layout: one library (ProfileConfig::libraryName()), the
// root as object 1, enumerations in place, equal strings written once, and lists with the
// capacity a list grown by appending has (0, then 4, 8, 16, ...).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/nrbf/Error.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Records.h"
#include "progress/GameData.h"

namespace progress {

// Reading and writing a profile answer the value or the format's error (what, and where).
template <class T>
using Result = engine::Result<T, platform::nrbf::Error>;

class ProfileFormat {
  public:
    // ---- class names in the stream ----
    static constexpr std::string_view GAME_DATA = "GameData";
    static constexpr std::string_view ONLINE_GAME_DATA = "GameData+OnlineGameData";
    static constexpr std::string_view ACHIEVEMENT_DATA = "GameData+AchievementData";
    static constexpr std::string_view WEAPON_ACHIEVEMENTS = "GameData+WeaponAchievements";
    static constexpr std::string_view WEAPON_DATA = "GameData+WeaponData";
    static constexpr std::string_view LEVEL_BEST_SCORE = "LevelBestScore";
    static constexpr std::string_view GAME_LEVEL = "GameLevel";
    static constexpr std::string_view WEAPON_TYPE = "Weapon+WeaponType";
    static constexpr std::string_view ENUM_VALUE = "value__";  // the one member of enumerations
    static constexpr std::string_view LIST_PREFIX = "System.Collections.Generic.List`1[[";

    // Reader limits for a profile: ample for any profile, tight for a hostile file.
    static platform::nrbf::ReaderLimits limits();
    // Whether `name` is the generic list of `element`, whatever library it names.
    static bool isListOf(std::string_view name, std::string_view element);

    // ---- reading ----
    static Result<GameData> readGameData(std::span<const std::uint8_t> bytes);
    static Result<GameData::OnlineGameData> readOnlineGameData(std::span<const std::uint8_t> bytes);
    static Result<GameData> gameDataFromStream(const platform::nrbf::Stream& stream);
    static Result<GameData::OnlineGameData> onlineGameDataFromStream(
        const platform::nrbf::Stream& stream);

    // ---- writing ----
    static Result<std::vector<std::uint8_t>> writeGameData(const GameData& gameData);
    static Result<std::vector<std::uint8_t>> writeOnlineGameData(
        const GameData::OnlineGameData& payload);
    // The record graph that the writers above serialize.
    static platform::nrbf::Stream gameDataToStream(const GameData& gameData);
    static platform::nrbf::Stream onlineGameDataToStream(const GameData::OnlineGameData& payload);
};

}  // namespace progress

#pragma once
// The game's levels: survival mode and the episodes of the campaign. Stored as a 32-bit signed
// integer; a profile may hold a number that has no name.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace progress {

enum class GameLevel : std::int32_t {
    SURVIVAL = 0,  // survival mode
    EPISODE1 = 1,  // the tutorial, one mission
    EPISODE2 = 2,  // nine missions of their own design
    EPISODE3 = 3,  // episodes 3 to 10: nine missions each
    EPISODE4 = 4,
    EPISODE5 = 5,
    EPISODE6 = 6,
    EPISODE7 = 7,
    EPISODE8 = 8,
    EPISODE9 = 9,
    EPISODE10 = 10,
    EPISODE11 = 11,  // declared; no missions and no best scores
};

inline constexpr std::array<std::string_view, 12> GAME_LEVEL_NAMES = {
    "SURVIVAL", "EPISODE1", "EPISODE2", "EPISODE3", "EPISODE4",  "EPISODE5",
    "EPISODE6", "EPISODE7", "EPISODE8", "EPISODE9", "EPISODE10", "EPISODE11"};

// The name of a level ("EPISODE2"), or none for a number without one.
inline std::optional<std::string_view> gameLevelName(GameLevel level) {
    const auto i = static_cast<std::int32_t>(level);
    if (i < 0 || i >= static_cast<std::int32_t>(GAME_LEVEL_NAMES.size())) return std::nullopt;
    return GAME_LEVEL_NAMES[static_cast<std::size_t>(i)];
}

// The level of a name, or none.
inline std::optional<GameLevel> gameLevelFromName(std::string_view name) {
    for (std::size_t i = 0; i < GAME_LEVEL_NAMES.size(); ++i) {
        if (GAME_LEVEL_NAMES[i] == name) return static_cast<GameLevel>(i);
    }
    return std::nullopt;
}

}  // namespace progress

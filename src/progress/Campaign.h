#pragma once
// How far the campaign reaches: the last episode whose missions the map lets the player enter.
// The game's content sets it when it builds the scene; past it the map shows the
// to-be-continued text instead of the way on.

#include "progress/GameLevel.h"

namespace progress {

namespace detail {
inline GameLevel lastActiveGameLevel = GameLevel::EPISODE2;
}

inline GameLevel lastActiveGameLevel() { return detail::lastActiveGameLevel; }
inline void setLastActiveGameLevel(GameLevel level) { detail::lastActiveGameLevel = level; }

}  // namespace progress

#pragma once
// The level catalogue's table: the scenario of each episode, by level.

#include <vector>

#include "scenarios/GameLevelDescription.h"

namespace content {

std::vector<GameLevelDescription::Entry> levelCatalogue();

}  // namespace content

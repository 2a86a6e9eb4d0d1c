#include "content/scenarios/LevelCatalogue.h"

namespace content {

std::vector<GameLevelDescription::Entry> levelCatalogue() {
    // One entry per episode whose missions the game has; a level without one cannot start.
    return {};
}

}  // namespace content

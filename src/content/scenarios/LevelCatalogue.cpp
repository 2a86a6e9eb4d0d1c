#include "content/scenarios/LevelCatalogue.h"

#include <memory>

#include "scenarios/Episode1TutorialGame.h"

namespace content {

std::vector<GameLevelDescription::Entry> levelCatalogue() {
    // One entry per episode whose missions the game has; a level without one cannot start.
    return {
        {progress::GameLevel::EPISODE1,
         [](ScenarioHost* controller, engine::GameObject* game, engine::GameObject* player,
            int /*part: the tutorial is one mission*/) -> std::shared_ptr<GameScenario> {
             return std::make_shared<Episode1TutorialGame>(controller, game, player);
         }},
    };
}

}  // namespace content

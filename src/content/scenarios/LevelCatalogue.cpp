/*
 * Builds the table that pairs each episode with a function creating its scenario. No scenario is
 * made here: a row's function does that when it is called with the host, the game object, the
 * player and the part number. The first two episodes have rows of their own, the rest share a
 * loop.
 */
#include "content/scenarios/LevelCatalogue.h"

#include <memory>

#include "scenarios/Episode1TutorialGame.h"
#include "scenarios/GeneratedEpisodes.h"

namespace content {

std::vector<GameLevelDescription::Entry> levelCatalogue() {
    using progress::GameLevel;
    // One entry per episode whose missions the game has; a level without one cannot start.
    std::vector<GameLevelDescription::Entry> entries = {
        {GameLevel::EPISODE1,
         [](ScenarioHost* controller, engine::GameObject* game, engine::GameObject* player,
            int /*part: the tutorial is one mission*/) -> std::shared_ptr<GameScenario> {
             return std::make_shared<Episode1TutorialGame>(controller, game, player);
         }},
        {GameLevel::EPISODE2,
         [](ScenarioHost* controller, engine::GameObject* game, engine::GameObject* player,
            int part) {
             return GameLevelDescription::getGameScenarioForEpisode2(part, controller, game,
                                                                     player);
         }},
    };
    // Counts through the enum's values, both ends included, so EPISODE3 to EPISODE10 must stay
    // consecutive.
    for (int level = static_cast<int>(GameLevel::EPISODE3);
         level <= static_cast<int>(GameLevel::EPISODE10); ++level) {
        const auto episode = static_cast<GameLevel>(level);
        entries.push_back(
            {episode,
             [episode](ScenarioHost* controller, engine::GameObject* game,
                       engine::GameObject* player, int part) -> std::shared_ptr<GameScenario> {
                 return makeGeneratedEpisodeMission(episode, part, controller, game, player);
             }});
    }
    return entries;
}

}  // namespace content

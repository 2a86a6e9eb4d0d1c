#pragma once
// The level catalogue: which scenario plays each episode mission, and the levels' display names.
// The table itself is scene data: the game's content sets it when it builds the scenes, one
// entry per episode, each making the scenario of a mission (and choosing its own fallback for a
// part it has no mission for).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "progress/Campaign.h"
#include "progress/GameLevel.h"

namespace engine {
class GameObject;
}
class GameScenario;
class ScenarioHost;

class GameLevelDescription {
  public:
    // Makes the scenario of mission `part` of an episode.
    using ScenarioFactory = std::function<std::shared_ptr<GameScenario>(
        ScenarioHost* controller, engine::GameObject* game, engine::GameObject* player, int part)>;
    struct Entry {
        progress::GameLevel level;
        ScenarioFactory makeScenario;
    };

    // Replaces the catalogue's table.
    static void setCatalogue(std::vector<Entry> entries);
    // True when the catalogue has a scenario for the level; a game is started only then.
    static bool hasScenario(progress::GameLevel level);

    // The scenario of an episode mission; none (logged) for a level the catalogue lacks.
    static std::shared_ptr<GameScenario> getGameScenarioForLevel(progress::GameLevel level,
                                                                 int part, ScenarioHost* controller,
                                                                 engine::GameObject* game,
                                                                 engine::GameObject* player);
    // Episode 2's mission `part`; a part outside 2 to 9 plays mission 1.
    static std::shared_ptr<GameScenario> getGameScenarioForEpisode2(int part,
                                                                    ScenarioHost* controller,
                                                                    engine::GameObject* game,
                                                                    engine::GameObject* player);
    // The display name of a level; "None" for survival and levels without missions.
    static std::string getLevelName(progress::GameLevel level);
    // The last episode the map lets the player enter, whatever the progress (set by content).
    static progress::GameLevel getLastActiveGameLevel() { return progress::lastActiveGameLevel(); }

  private:
    static const Entry* find(progress::GameLevel level);
    static inline std::vector<Entry> catalogue;
};

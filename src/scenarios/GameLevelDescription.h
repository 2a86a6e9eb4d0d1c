#pragma once
// The level catalogue: the scenario of each episode mission and the levels' display names.

#include <memory>
#include <string>

#include "app/GameTypes.h"

namespace engine {
class GameObject;
}
class GameController;
class GameScenario;

class GameLevelDescription {
  public:
    // The scenario of an episode mission.
    static std::shared_ptr<GameScenario> getGameScenarioForLevel(GameLevel level, int part,
                                                                 GameController* controller,
                                                                 engine::GameObject* game,
                                                                 engine::GameObject* player);
    // The display name of a level; "None" for survival and levels without missions.
    static std::string getLevelName(GameLevel level);
    // The last episode the map lets the player enter, whatever the progress.
    static GameLevel getLastActiveGameLevel() { return GameLevel::EPISODE2; }
};

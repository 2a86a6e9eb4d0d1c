#pragma once
// The level catalogue: the scenario of each episode mission and the levels' display names.

#include <memory>
#include <string>

#include "progress/GameLevel.h"

namespace engine {
class GameObject;
}
class GameController;
class GameScenario;

class GameLevelDescription {
  public:
    // The scenario of an episode mission.
    static std::shared_ptr<GameScenario> getGameScenarioForLevel(progress::GameLevel level,
                                                                 int part,
                                                                 GameController* controller,
                                                                 engine::GameObject* game,
                                                                 engine::GameObject* player);
    // The display name of a level; "None" for survival and levels without missions.
    static std::string getLevelName(progress::GameLevel level);
    // The last episode the map lets the player enter, whatever the progress.
    static progress::GameLevel getLastActiveGameLevel() { return progress::GameLevel::EPISODE2; }
};

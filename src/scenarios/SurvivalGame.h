#pragma once
// Survival mode, the endless game. It never creates enemies itself: four nests outside the game
// area breed from the start, and a new nest appears at a random place inside the area at a pace
// that quickens (60, 57, ... 18 seconds apart, then 15), each breeding faster than the one
// before. The kinds bred follow the player's campaign progress, lower levels more often. The
// game ends only with the survivor's death.

#include <vector>

#include "engine/Routine.h"
#include "scenarios/GameScenario.h"

class SurvivalGame : public GameScenario {
  public:
    // The quickening pace of the added nests: the values the nest routine keeps.
    struct NestSchedule {
        static constexpr float FASTEST_CREATION_SECONDS = 15.0f;
        static constexpr float CREATION_STEP_SECONDS = 3.0f;
        static constexpr float FASTEST_SPIDER_SECONDS = 1.0f;
        static constexpr float SPIDER_STEP_SECONDS = 0.1f;

        float nextCreationSeconds = 60.0f;  // wait after the nest just made
        float spiderRateMin = 5.0f;         // the next nest's shortest wait between spiders
        float spiderRateMax = 15.0f;        // the next nest's longest wait between spiders

        // After each wait: 3 s less down to 15; the rates 0.1 s less while above 1 (in single
        // precision, so they end just below 1).
        void advance();
    };

    // How far beyond the game area's x and z edges the outer nests stand, world units.
    static constexpr float OUTER_NEST_X_MARGIN = 20.0f;
    static constexpr float OUTER_NEST_Z_MARGIN = 18.0f;

    SurvivalGame(ScenarioHost* gameController, engine::GameObject* gameRoot,
                 engine::GameObject* survivor)
        : GameScenario(gameController, gameRoot, survivor, progress::GameLevel::SURVIVAL, 0) {}

    // The kinds every survival nest breeds, repeated to set the odds.
    std::vector<engine::GameObject*> enemyTemplateList;

    // The kinds of the campaign position, the four outer nests and the nest routine.
    void startScenarioSpecificSteps() override;
    // Each template (top level - its level + 1) times, in list order; top is the highest
    // enemyLevel of the list, at least 1.
    static std::vector<engine::GameObject*> getTemplateListWeightedAccordingToEnemyLevel(
        const std::vector<engine::GameObject*>& enemyTemplateList);
    // Nests 20 beyond the x edges and 18 beyond the z edges, each at a random place along it.
    void createEnemyHubs();
    // Adds a nest now and after every wait of the schedule while the survivor lives; runs on the
    // game controller.
    engine::Routine createRandomHubsWithTime();
};

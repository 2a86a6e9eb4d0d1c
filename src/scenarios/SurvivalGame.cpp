/*
 * Sets up an endless game from the campaign position: it reads the enemy kinds of that position,
 * repeats them by level into one list, places four nests around the area and starts a routine that
 * adds more nests. Both nest steps draw on that list, so it must be filled first. The pace is kept
 * in a schedule local to the routine, so each new start of the routine begins again at the
 * slowest.
 */
#include "scenarios/SurvivalGame.h"

#include <algorithm>
#include <memory>

#include "enemies/EnemyHubController.h"
#include "engine/World.h"
#include "progress/GameData.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"
#include "scenarios/ScenarioHost.h"

// Each value has its own floor: the shortest wait settles after about 40 calls, while the longest
// goes on falling for about 140.
void SurvivalGame::NestSchedule::advance() {
    if (nextCreationSeconds > FASTEST_CREATION_SECONDS)
        nextCreationSeconds -= CREATION_STEP_SECONDS;
    if (spiderRateMin > FASTEST_SPIDER_SECONDS) spiderRateMin -= SPIDER_STEP_SECONDS;
    if (spiderRateMax > FASTEST_SPIDER_SECONDS) spiderRateMax -= SPIDER_STEP_SECONDS;
}

void SurvivalGame::startScenarioSpecificSteps() {
    const auto& campaign = *progress::GameData::loadedGame->achievements;
    enemyTemplateList = getTemplateListWeightedAccordingToEnemyLevel(
        LevelResourceManager::Instance->getEnemyInformationForLevel(campaign.level,
                                                                    campaign.levelPart));
    createEnemyHubs();
    startRoutine(createRandomHubsWithTime());
}

std::vector<engine::GameObject*> SurvivalGame::getTemplateListWeightedAccordingToEnemyLevel(
    const std::vector<engine::GameObject*>& enemyTemplateList) {
    int top = 1;
    for (const engine::GameObject* kind : enemyTemplateList) {
        top = std::max(top, ScenarioEnemyCreator::getEnemyLevel(kind));
    }
    std::vector<engine::GameObject*> weighted;
    for (engine::GameObject* kind : enemyTemplateList) {
        // With levels 1 and 3, top is 3 and the copies are 3 and 1. Top is at least as high as
        // each level in the list, so no kind drops out.
        const int copies = top - ScenarioEnemyCreator::getEnemyLevel(kind) + 1;
        weighted.insert(weighted.end(), static_cast<size_t>(std::max(copies, 0)), kind);
    }
    return weighted;
}

void SurvivalGame::createEnemyHubs() {
    // The y of these bounds is the world's z.
    const engine::Vector2 low = environmentMinPos;
    const engine::Vector2 high = environmentMaxPos;
    engine::Random& random = game->world()->random();
    const float z1 = random.range(low.y, high.y);
    enemyCreator->createNest({low.x - OUTER_NEST_X_MARGIN, 0.0f, z1}, enemyTemplateList);
    const float z2 = random.range(low.y, high.y);
    enemyCreator->createNest({high.x + OUTER_NEST_X_MARGIN, 0.0f, z2}, enemyTemplateList);
    const float x3 = random.range(low.x, high.x);
    enemyCreator->createNest({x3, 0.0f, high.y + OUTER_NEST_Z_MARGIN}, enemyTemplateList);
    const float x4 = random.range(low.x, high.x);
    enemyCreator->createNest({x4, 0.0f, low.y - OUTER_NEST_Z_MARGIN}, enemyTemplateList);
}

engine::Routine SurvivalGame::createRandomHubsWithTime() {
    NestSchedule schedule;
    while (controller->isGameInPlayMode()) {
        if (const auto nest = enemyCreator->createNest(enemyTemplateList)) {
            nest->enemyCreationRateMin = schedule.spiderRateMin;
            nest->enemyCreationRateMax = schedule.spiderRateMax;
        }
        // The wait and the quickening also happen when no nest was made; the play mode is looked
        // at again only after the wait.
        co_await engine::waitSeconds(schedule.nextCreationSeconds);
        schedule.advance();
    }
}

/*
 * Turns lists of enemy records into placed copies of their templates. A request with a record list
 * refuses an empty one, draws places if it needs them, picks a kind by weighted draw, raises that
 * record's count and passes template and position to createEnemyFromTemplate, where the enemy
 * copies are made. Formations come down to a list of positions handed to createEnemyGroup. The
 * draws share the world's random generator, so adding or reordering one changes what later calls
 * get from the same sequence. Nests go through createNest instead and touch no record.
 */
#include "scenarios/ScenarioEnemyCreator.h"

#include <algorithm>
#include <limits>
#include <string>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "scenarios/GameScenario.h"
#include "scenarios/LevelResourceManager.h"

namespace {

constexpr int SIDE_COUNT = 4;

// The formations' x sides (0 and 1) line up along z, the z sides along x.
bool isXSide(int side) {
    return side == 0 || side == 1;
}

// The remainder of a negative int is zero or negative, so 4 is added before the second modulo to
// keep the index within 0 to 3: -1 stays -1, becomes 3 and gives side 3, while 5 becomes 1, then
// 5, then side 1.
int sideOf(int enemyCounter) {
    return ((enemyCounter % SIDE_COUNT) + SIDE_COUNT) % SIDE_COUNT;
}

// Content must give every wave and nest at least one kind; an empty list is refused, logged, and
// nothing is created (or chosen) from it.
template <class List>
bool refusedAsEmpty(const List& list, const char* operation) {
    // True means refused, and callers return on it before they draw a place or touch a record.
    if (!list.empty()) return false;
    engine::Log::write(std::string("ScenarioEnemyCreator - ") + operation +
                       ": refused, the list of enemy kinds is empty");
    return true;
}

}  // namespace

// Needs player or game to be set. Without a survivor the playfield's world supplies the generator,
// which is enough for a nest at a random point but not for side points, since those read the
// survivor's position.
engine::Random& ScenarioEnemyCreator::random() const {
    return (player != nullptr ? player : game)->world()->random();
}

// --- Single enemies ---

std::shared_ptr<EnemyController> ScenarioEnemyCreator::createEnemy(
    const EnemyInformationList& enemyInfoList, int enemyCounter, float extraEnemySpeed) {
    if (refusedAsEmpty(enemyInfoList, "createEnemy")) return nullptr;
    const std::vector<engine::Vector3> points = getEnemyPositions(player->transform().position());
    const std::shared_ptr<EnemyInformation> kind = getRandomEnemyType(enemyInfoList);
    // Counted before the copy is made, so the record goes up even when its template is null and
    // the call returns null.
    kind->createdNumOfEnemy += 1;
    return createEnemyFromTemplate(
        kind->enemyTemplate, points[static_cast<size_t>(sideOf(enemyCounter))], extraEnemySpeed);
}

// No record is passed here, so nothing is counted; a caller that limits a wave must keep its own
// tally.
std::shared_ptr<EnemyController> ScenarioEnemyCreator::createEnemy(
    engine::GameObject* enemyTemplate, int enemyCounter, float extraEnemySpeed) {
    return createEnemyFromTemplate(enemyTemplate, sidePoint(enemyCounter), extraEnemySpeed);
}

std::shared_ptr<EnemyController> ScenarioEnemyCreator::createEnemy(
    engine::GameObject* enemyTemplate, int enemyCounter) {
    return createEnemyFromTemplate(enemyTemplate, sidePoint(enemyCounter));
}

std::shared_ptr<EnemyController> ScenarioEnemyCreator::createEnemyFromTemplate(
    engine::GameObject* enemyTemplate, const engine::Vector3& position, float extraEnemySpeed) {
    std::shared_ptr<EnemyController> enemy = createEnemyFromTemplate(enemyTemplate, position);
    // The extra speed goes to the new copy, not to the template, so it does not build up from one
    // enemy to the next.
    if (enemy) enemy->addSpeed(extraEnemySpeed);
    return enemy;
}

std::shared_ptr<EnemyController> ScenarioEnemyCreator::createEnemyFromTemplate(
    engine::GameObject* enemyTemplate, const engine::Vector3& position) {
    if (enemyTemplate == nullptr) {
        engine::Log::write("ScenarioEnemyCreator - no enemy template");
        return nullptr;
    }
    engine::GameObject* copy = game->world()->instantiate(
        *enemyTemplate, position, enemyTemplate->transform().localRotation(), game);
    auto* enemy = copy->getComponent<EnemyController>();
    if (enemy == nullptr) {
        engine::Log::write("ScenarioEnemyCreator - template '" + enemyTemplate->name() +
                           "' has no EnemyController");
    }
    return engine::sharedFrom(enemy);
}

// --- Groups ---

ScenarioEnemyCreator::EnemyList ScenarioEnemyCreator::createEnemyGroup(
    const EnemyInformationList& enemyInfoList, float extraEnemySpeed,
    const std::vector<engine::Vector3>& positions) {
    EnemyList enemies;
    if (refusedAsEmpty(enemyInfoList, "createEnemyGroup")) return enemies;
    enemies.reserve(positions.size());
    for (const engine::Vector3& position : positions) {
        // The draw sits inside the loop so that each pick weighs what the earlier picks have left
        // over. Once nothing is left it falls back to the first record, so the group still fills
        // every position and a count can pass its planned number.
        const std::shared_ptr<EnemyInformation> kind = getRandomEnemyType(enemyInfoList);
        kind->createdNumOfEnemy += 1;
        // Pushed even when null, so the result keeps one entry per position in the same order;
        // callers must test an entry before using it.
        enemies.push_back(createEnemyFromTemplate(kind->enemyTemplate, position, extraEnemySpeed));
    }
    return enemies;
}

ScenarioEnemyCreator::EnemyList ScenarioEnemyCreator::createEnemyGroup(
    const std::shared_ptr<EnemyInformation>& enemyInfo, float extraEnemySpeed,
    const std::vector<engine::Vector3>& positions) {
    EnemyList enemies;
    enemies.reserve(positions.size());
    for (const engine::Vector3& position : positions) {
        // The record must not be null: it is read for each position without a test.
        enemyInfo->createdNumOfEnemy += 1;
        enemies.push_back(
            createEnemyFromTemplate(enemyInfo->enemyTemplate, position, extraEnemySpeed));
    }
    return enemies;
}

ScenarioEnemyCreator::EnemyList ScenarioEnemyCreator::createEnemyGroupInFiveStraightLine(
    const EnemyInformationList& enemyInfoList, int enemyCounter, float extraEnemySpeed) {
    if (refusedAsEmpty(enemyInfoList, "createEnemyGroupInFiveStraightLine")) return {};
    const int side = sideOf(enemyCounter);
    // The side is already within 0 to 3, so sidePoint maps it to itself and the origin matches the
    // line's direction chosen below. With the survivor at the centre, an origin of (-15, 0, 4) on
    // side 0 gives a line at x = -15 with z from -2 to 10.
    const engine::Vector3 origin = sidePoint(side);
    return createEnemyGroup(enemyInfoList, extraEnemySpeed,
                            getPositionsOfEnemiesInFive(origin, isXSide(side)));
}

ScenarioEnemyCreator::EnemyList ScenarioEnemyCreator::createEnemyGroupInEightFromEverywhere(
    const EnemyInformationList& enemyInfoList, float extraEnemySpeed) {
    if (refusedAsEmpty(enemyInfoList, "createEnemyGroupInEightFromEverywhere")) return {};
    // Read once so that both sets surround the same point. Entries 0 and 4 fall on side 0, 1 and 5
    // on side 1, and so on, each with its own random offset, so two enemies of one side may stand
    // close together.
    const engine::Vector3 center = player->transform().position();
    std::vector<engine::Vector3> positions = getEnemyPositions(center);
    const std::vector<engine::Vector3> more = getEnemyPositions(center);
    positions.insert(positions.end(), more.begin(), more.end());
    return createEnemyGroup(enemyInfoList, extraEnemySpeed, positions);
}

ScenarioEnemyCreator::EnemyList ScenarioEnemyCreator::createEnemyGroupInTeamOfNine(
    const EnemyInformationList& enemyInfoList, int enemyCounter, float extraEnemySpeed) {
    if (refusedAsEmpty(enemyInfoList, "createEnemyGroupInTeamOfNine")) return {};
    const engine::Vector3 origin = sidePoint(enemyCounter);
    const std::vector<engine::Vector3> places =
        getPositionsOfEnemiesInTeamOfNineWithoutBoss(origin);
    EnemyList team;
    // The leader is chosen and counted before the followers, so their draw already takes it into
    // account. With a single record in the list, leader and followers are of the same kind.
    const std::shared_ptr<EnemyInformation> leader = getHigherLevelRandomEnemyType(enemyInfoList);
    team.push_back(createEnemyFromTemplate(leader->enemyTemplate, origin, extraEnemySpeed));
    leader->createdNumOfEnemy += 1;
    const std::shared_ptr<EnemyInformation> followers =
        getLowestLevelRandomEnemyType(enemyInfoList);
    const EnemyList rest = createEnemyGroup(followers, extraEnemySpeed, places);
    team.insert(team.end(), rest.begin(), rest.end());
    return team;
}

// --- Nests ---

std::shared_ptr<EnemyHubController> ScenarioEnemyCreator::createNest(
    const engine::Vector3& position, const std::vector<engine::GameObject*>& enemyTemplateList) {
    if (refusedAsEmpty(enemyTemplateList, "createNest")) return nullptr;
    // Instance is null until LevelResourceManager awakes and again after it is destroyed, so it is
    // tested before its nest is read.
    const engine::GameObject* nestTemplate =
        LevelResourceManager::Instance != nullptr ? LevelResourceManager::Instance->nest : nullptr;
    if (nestTemplate == nullptr) {
        engine::Log::write("ScenarioEnemyCreator - no nest template");
        return nullptr;
    }
    engine::GameObject* copy = game->world()->instantiate(
        *nestTemplate, position, nestTemplate->transform().localRotation(), game);
    auto* nest = copy->getComponent<EnemyHubController>();
    if (nest == nullptr) {
        engine::Log::write("ScenarioEnemyCreator - the nest template has no EnemyHubController");
        return nullptr;
    }
    // These settings replace whatever the template carries, so a nest made here is mortal and,
    // with both rates equal, has no spread in its breeding interval.
    nest->immortal = false;
    nest->enemyCreationRateMin = NEST_BREEDING_SECONDS;
    nest->enemyCreationRateMax = NEST_BREEDING_SECONDS;
    nest->setEnemyTypes(enemyTemplateList);
    return engine::sharedFrom(nest);
}

std::shared_ptr<EnemyHubController> ScenarioEnemyCreator::createNest(
    const std::vector<engine::GameObject*>& enemyTemplateList) {
    // Tested here as well as in the overload below it, so that a refused call spends no random
    // draws on a place it will not use.
    if (refusedAsEmpty(enemyTemplateList, "createNest")) return nullptr;
    return createNest(getRandomPointInGameArea(), enemyTemplateList);
}

// --- Places ---

std::vector<engine::Vector3> ScenarioEnemyCreator::getEnemyPositions(
    const engine::Vector3& position) {
    engine::Random& r = random();
    // One draw per side, in side order. For a position of (20, 0, 5), side 0 lies at x = 5 with z
    // from -5 to 15, and side 2 at z = 15 with x from 5 to 35. The height of the position is
    // ignored.
    const float z0 = r.range(position.z - SIDE_OFFSET_Z, position.z + SIDE_OFFSET_Z);
    const float z1 = r.range(position.z - SIDE_OFFSET_Z, position.z + SIDE_OFFSET_Z);
    const float x2 = r.range(position.x - SIDE_OFFSET_X, position.x + SIDE_OFFSET_X);
    const float x3 = r.range(position.x - SIDE_OFFSET_X, position.x + SIDE_OFFSET_X);
    return {{position.x - SIDE_OFFSET_X, 0.0f, z0},
            {position.x + SIDE_OFFSET_X, 0.0f, z1},
            {x2, 0.0f, position.z + SIDE_OFFSET_Z},
            {x3, 0.0f, position.z - SIDE_OFFSET_Z}};
}

std::vector<engine::Vector3> ScenarioEnemyCreator::getPositionsOfEnemiesInFive(
    const engine::Vector3& origin, bool isVertical) {
    const engine::Vector3 step = isVertical ? engine::Vector3{0.0f, 0.0f, FORMATION_SPACING}
                                            : engine::Vector3{FORMATION_SPACING, 0.0f, 0.0f};
    // Works outward from the middle: a vertical line from (15, 0, 2) has z = 2, -1, 5, -4 and 8.
    return {origin, origin - step, origin + step, origin - 2.0f * step, origin + 2.0f * step};
}

std::vector<engine::Vector3> ScenarioEnemyCreator::getPositionsOfEnemiesInTeamOfNineWithoutBoss(
    const engine::Vector3& origin) {
    std::vector<engine::Vector3> places;
    places.reserve(8);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0) continue;  // the leader's place
            places.push_back(origin + engine::Vector3{static_cast<float>(dx) * FORMATION_SPACING,
                                                      0.0f,
                                                      static_cast<float>(dz) * FORMATION_SPACING});
        }
    }
    return places;
}

engine::Vector3 ScenarioEnemyCreator::getRandomPointInGameArea() {
    engine::Random& r = random();
    const float x = r.range(GameScenario::environmentMinPos.x, GameScenario::environmentMaxPos.x);
    // The area's corners are flat points, so their y is the world's z.
    const float z = r.range(GameScenario::environmentMinPos.y, GameScenario::environmentMaxPos.y);
    return {x, 0.0f, z};
}

engine::Vector3 ScenarioEnemyCreator::sidePoint(int enemyCounter) {
    // All four side points are drawn and three are dropped, so a call uses four draws whichever
    // side it wants, and the same counter gives a new point next time.
    return getEnemyPositions(
        player->transform().position())[static_cast<size_t>(sideOf(enemyCounter))];
}

// --- Choosing kinds ---

std::shared_ptr<EnemyInformation> ScenarioEnemyCreator::getRandomEnemyType(
    const EnemyInformationList& enemyInfoList) {
    if (refusedAsEmpty(enemyInfoList, "getRandomEnemyType")) return nullptr;
    std::vector<int> weights;
    weights.reserve(enemyInfoList.size());
    for (const auto& record : enemyInfoList)
        weights.push_back(record->availableNumOfEnemy());
    // Weights stand in list order, so the drawn index fits the list directly. Turning -1 into 0
    // covers both an exhausted list and a rounding miss, so the lookup stays within a list that
    // has records.
    const int index = std::max(getRandomWeightedIndex(weights), 0);
    return enemyInfoList[static_cast<size_t>(index)];
}

EnemyInformationList ScenarioEnemyCreator::getLowestLevelEnemies(
    const EnemyInformationList& enemyInfoList) {
    EnemyInformationList lowest;
    int minimum = std::numeric_limits<int>::max();
    for (const auto& record : enemyInfoList) {
        if (record->availableNumOfEnemy() <= 0) continue;
        const int level = getEnemyLevel(record->enemyTemplate);
        // A lower level discards what was gathered so far. Take records of levels 2, 1, 1 and 3
        // where the second has none left: the first is kept, the second skipped, the third
        // replaces the first, and the fourth is ignored, leaving just the third.
        if (level < minimum) {
            lowest.clear();
            lowest.push_back(record);
            minimum = level;
        } else if (level == minimum) {
            lowest.push_back(record);
        }
    }
    return lowest;
}

std::shared_ptr<EnemyInformation> ScenarioEnemyCreator::getLowestLevelRandomEnemyType(
    const EnemyInformationList& enemyInfoList) {
    if (refusedAsEmpty(enemyInfoList, "getLowestLevelRandomEnemyType")) return nullptr;
    const EnemyInformationList lowest = getLowestLevelEnemies(enemyInfoList);
    return lowest.empty() ? enemyInfoList.front() : getRandomEnemyType(lowest);
}

std::shared_ptr<EnemyInformation> ScenarioEnemyCreator::getHigherLevelRandomEnemyType(
    const EnemyInformationList& enemyInfoList) {
    if (refusedAsEmpty(enemyInfoList, "getHigherLevelRandomEnemyType")) return nullptr;
    const EnemyInformationList lowest = getLowestLevelEnemies(enemyInfoList);
    EnemyInformationList rest;
    for (const auto& record : enemyInfoList) {
        // Records are compared by pointer, not by level. Exhausted ones are missing from the
        // lowest list and so land here, where their weight keeps them from being drawn while
        // others have enemies left; if all of them are exhausted, the first of these is returned.
        if (std::find(lowest.begin(), lowest.end(), record) == lowest.end()) rest.push_back(record);
    }
    return rest.empty() ? enemyInfoList.front() : getRandomEnemyType(rest);
}

int ScenarioEnemyCreator::getRandomWeightedIndex(const std::vector<int>& weights) {
    if (weights.empty()) return -1;
    int sum = 0;
    for (const int w : weights) {
        // Negative weights are left out so that they cannot shrink the sum and inflate the shares
        // of the others.
        if (w >= 0) sum += w;
    }
    const float v = random().range(0.0f, 1.0f);
    float runningTotal = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Skipping these keeps a draw of exactly 0 from landing on an entry without weight, and
        // avoids dividing by a sum of 0.
        if (weights[i] < 1) continue;
        // Each weight takes its share of the range from 0 to 1. Weights 2, 0 and 6 sum to 8, so a
        // draw up to 0.25 gives index 0 and a larger one gives index 2.
        runningTotal += static_cast<float>(weights[i]) / static_cast<float>(sum);
        if (runningTotal >= v) return static_cast<int>(i);
    }
    return -1;
}

int ScenarioEnemyCreator::getEnemyLevel(const engine::GameObject* enemyTemplate) {
    const auto* controller =
        enemyTemplate != nullptr ? enemyTemplate->getComponent<EnemyController>() : nullptr;
    // A null template or one without a controller thus ranks equal to enemies of level 1 when
    // leaders and followers are sorted out.
    return controller != nullptr ? controller->enemyLevel : 1;
}

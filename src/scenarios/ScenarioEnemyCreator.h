#pragma once
// A scenario's spawner: the one place where scenarios put enemies and nests on the field, all
// under the playfield. It places single enemies on one of four side points about the survivor,
// builds three formations (five in a line, eight from all sides, a team of nine led by a
// stronger enemy), picks kinds at random weighted by what a wave may still create, and makes
// nests at given or random places. It keeps no state between calls: the counts live in the
// EnemyInformation records the caller passes. Every list of records or kinds must hold one or
// more: an empty one is refused with a logged error, and nothing is created or chosen (null, or
// an empty group).
//
// Side points about a position p, drawn anew on each call, on the ground (y = 0):
//   0: (p.x - 15, p.z ± 10)   1: (p.x + 15, p.z ± 10)   2: (p.x ± 15, p.z + 10)
//   3: (p.x ± 15, p.z - 10)   (± a uniform draw over the range, both ends included)
// A caller picks a side with an enemy counter: side = enemyCounter mod 4.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "scenarios/EnemyInformation.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine
class EnemyController;
class EnemyHubController;

class ScenarioEnemyCreator {
  public:
    using EnemyList = std::vector<std::shared_ptr<EnemyController>>;

    static constexpr float SIDE_OFFSET_X = 15.0f;         // side points' distance along x, units
    static constexpr float SIDE_OFFSET_Z = 10.0f;         // side points' distance along z, units
    static constexpr float FORMATION_SPACING = 3.0f;      // between neighbours in a formation
    static constexpr float NEST_BREEDING_SECONDS = 2.0f;  // a new nest's rates, both ends

    ScenarioEnemyCreator(engine::GameObject* gameRoot, engine::GameObject* survivor)
        : game(gameRoot), player(survivor) {}

    engine::GameObject* game;    // the playfield root, parent of what is created
    engine::GameObject* player;  // the survivor

    // --- Single enemies (null when the template has no EnemyController) ---
    // A weighted kind of the list (its created count +1) at side point enemyCounter mod 4,
    // with the extra speed.
    std::shared_ptr<EnemyController> createEnemy(const EnemyInformationList& enemyInfoList,
                                                 int enemyCounter, float extraEnemySpeed);
    // The given kind at side point enemyCounter mod 4, with or without extra speed.
    std::shared_ptr<EnemyController> createEnemy(engine::GameObject* enemyTemplate,
                                                 int enemyCounter, float extraEnemySpeed);
    std::shared_ptr<EnemyController> createEnemy(engine::GameObject* enemyTemplate,
                                                 int enemyCounter);
    // A copy of the template at `position` with the template's rotation, under the playfield.
    std::shared_ptr<EnemyController> createEnemyFromTemplate(engine::GameObject* enemyTemplate,
                                                             const engine::Vector3& position,
                                                             float extraEnemySpeed);
    std::shared_ptr<EnemyController> createEnemyFromTemplate(engine::GameObject* enemyTemplate,
                                                             const engine::Vector3& position);

    // --- Groups (each created enemy raises its record's created count by one) ---
    // One enemy per position, each of a kind drawn anew from the list.
    EnemyList createEnemyGroup(const EnemyInformationList& enemyInfoList, float extraEnemySpeed,
                               const std::vector<engine::Vector3>& positions);
    // One enemy per position, all of the record's kind, whatever the record has left.
    EnemyList createEnemyGroup(const std::shared_ptr<EnemyInformation>& enemyInfo,
                               float extraEnemySpeed,
                               const std::vector<engine::Vector3>& positions);
    // Five in a line across the direction they come from, at side point enemyCounter mod 4.
    EnemyList createEnemyGroupInFiveStraightLine(const EnemyInformationList& enemyInfoList,
                                                 int enemyCounter, float extraEnemySpeed);
    // Two fresh sets of the four side points.
    EnemyList createEnemyGroupInEightFromEverywhere(const EnemyInformationList& enemyInfoList,
                                                    float extraEnemySpeed);
    // A higher-level leader at side point enemyCounter mod 4 and eight of one lowest-level
    // kind in a square about it; leader first.
    EnemyList createEnemyGroupInTeamOfNine(const EnemyInformationList& enemyInfoList,
                                           int enemyCounter, float extraEnemySpeed);

    // --- Nests (null when LevelResourceManager has no nest template) ---
    // A mortal nest breeding the given kinds, one every 2 seconds after its first.
    std::shared_ptr<EnemyHubController> createNest(
        const engine::Vector3& position, const std::vector<engine::GameObject*>& enemyTemplateList);
    // The same at a random point of the game area.
    std::shared_ptr<EnemyHubController> createNest(
        const std::vector<engine::GameObject*>& enemyTemplateList);

    // --- Places ---
    // The four side points about `position`, in side order.
    std::vector<engine::Vector3> getEnemyPositions(const engine::Vector3& position);
    // origin, then origin -3, +3, -6, +6 along z when isVertical, else along x.
    static std::vector<engine::Vector3> getPositionsOfEnemiesInFive(const engine::Vector3& origin,
                                                                    bool isVertical);
    // The square of eight about origin, 3 apart, by x then z: (-3,-3), (-3,0), (-3,+3), (0,-3),
    // (0,+3), (+3,-3), (+3,0), (+3,+3), at the origin's height.
    static std::vector<engine::Vector3> getPositionsOfEnemiesInTeamOfNineWithoutBoss(
        const engine::Vector3& origin);
    // A uniform point of GameScenario's playing area, on the ground.
    engine::Vector3 getRandomPointInGameArea();

    // --- Choosing kinds ---
    // Weighted by what each record has left; the list's first record when nothing has any.
    // Null for an empty list, as for the two below.
    std::shared_ptr<EnemyInformation> getRandomEnemyType(const EnemyInformationList& enemyInfoList);
    // Every record of the lowest level that still has enemies to create, in list order.
    static EnemyInformationList getLowestLevelEnemies(const EnemyInformationList& enemyInfoList);
    // A weighted kind among the lowest-level ones; the list's first record when none is left.
    std::shared_ptr<EnemyInformation> getLowestLevelRandomEnemyType(
        const EnemyInformationList& enemyInfoList);
    // A weighted kind among the rest; the list's first record when the rest is empty.
    std::shared_ptr<EnemyInformation> getHigherLevelRandomEnemyType(
        const EnemyInformationList& enemyInfoList);
    // An index drawn with odds proportional to the weights of 1 or more; -1 for an empty list,
    // no positive weight, or a draw that rounding left beyond the running total.
    int getRandomWeightedIndex(const std::vector<int>& weights);

    // The enemyLevel of the kind's EnemyController; 1 without one.
    static int getEnemyLevel(const engine::GameObject* enemyTemplate);

  private:
    engine::Random& random() const;
    engine::Vector3 sidePoint(int enemyCounter);
};

#pragma once
// A nest: a stationary enemy that breeds spiders. While it stands and the survivor lives it
// copies a random kind of its list into the playfield every enemyCreationRateMin to
// enemyCreationRateMax seconds, the first 0.1 to 5 s after it was made. Shots wear it down (a
// nest does not flinch); when its health is gone it scores, sinks into the ground, drops ten
// coins and disappears. It counts as dead only once its health is gone and every spider it bred
// is dead, an answer that stays available after the nest's object is removed.
//
// Template needs: a trigger collider. The spawner sets the rates, the kinds and `immortal`
// right after the copy.

#include <cstddef>
#include <memory>
#include <vector>

#include "enemies/Enemy.h"
#include "engine/World.h"

class EnemyController;
class GameReports;
class PlayerController;

class EnemyHubController : public engine::ComponentT<EnemyHubController>, public Enemy {
  public:
    // Lowest height of the sinking nest before it waits for its removal, world units.
    static constexpr float SINK_BOTTOM = -2.0f;
    static constexpr float SINK_SPEED = 4.0f;          // world units per second
    static constexpr double SINK_STEP_SECONDS = 0.03;  // shortest pause between two sink steps
    static constexpr double SUNKEN_SECONDS = 2.0;      // from the bottom to the drop
    static constexpr int DESTROY_COINS = 10;           // coins dropped by a destroyed nest

    // --- Fields ---
    int health = 300;                                 // hit points left
    bool immortal = false;                            // ignores shots entirely
    GameReports* gameController = nullptr;            // found at creation
    int killScore = 1157;                             // points added when the nest is destroyed
    bool isAlive = false;                             // set at creation; false from the killing hit
    std::vector<engine::GameObject*> enemyTemplates;  // kinds bred, picked uniformly
    // The kind bred until setEnemyTypes names others: set on the nest's template by whoever
    // makes it (the scene's content), so that the nest needs no holder of templates.
    engine::GameObject* defaultEnemyTemplate = nullptr;
    float enemyCreationRateMin = 10.0f;  // shortest wait between two bred enemies, seconds
    float enemyCreationRateMax = 10.0f;  // longest wait between two bred enemies, seconds
    float firstEnemyTime = 0.0f;         // wait before the first bred enemy, drawn at creation
    float extraEnemySpeed = 0.0f;        // added to every bred enemy's speed, units per second
    double nextEnemyTime = 0.0;          // game time at which the next enemy is due, seconds
    PlayerController* player = nullptr;  // the survivor, found at creation
    EnemyHubController* controller = nullptr;  // this nest itself
    // Every enemy bred, in order of creation; never shortened.
    std::vector<std::shared_ptr<EnemyController>> createdSpiders;

    // --- Hooks ---
    void awake() override;
    void update() override;                                 // breeds one enemy when due
    void onTriggerEnter(engine::Collider& other) override;  // shots, unless immortal
    void onEnable() override;   // on the world's roster of nests
    void onDisable() override;  // off it

    // --- Operations ---
    // Replaces the kinds to breed, in order; must hold at least one template.
    void setEnemyTypes(std::vector<engine::GameObject*> enemylist);
    void takeHit(int hitPoint);
    // Copies a random kind of enemyTemplates to the nest, under the nest's parent.
    void createRandomEnemy();
    // Every bred enemy, removed or not, counts as dead with all it depends on (an empty brood
    // does).
    bool isAllCreatedSpidersKilled() const;
    bool isAllRelatedEnemiesDead() const override;

    // --- Routines ---
    engine::Routine destroyHub();  // score, sinking, coins, removal

  private:
    friend class EnemyRoster;
    std::size_t rosterSlot_ = 0;  // its place on the roster while switched on
};

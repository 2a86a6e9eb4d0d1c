#pragma once
// The shot-rebirth mutant: every shot that hits it gives birth to a mutant one level lower (the
// killing shot too); a level-1 mutant gives birth to none. It counts as dead for its scenario
// only when it and every descendant are dead, an answer that outlives its scene object.

#include <memory>
#include <vector>

#include "enemies/EnemyController.h"

class EnemyMutantShotRebirthController
    : public engine::ComponentT<EnemyMutantShotRebirthController, EnemyController> {
  public:
    // --- Fields ---
    std::vector<std::shared_ptr<EnemyMutantShotRebirthController>> childEnemyList;  // in order
    engine::GameObject* sphereChildSceneObject = nullptr;  // its scale shows the level
    // The kind's template, which children copy: set on the template by whoever makes it.
    engine::GameObject* childTemplate = nullptr;

    // --- Hooks and operations ---
    void awake() override;  // the enemy's creation step, then the hit callback
    void afterShotHit();    // one child when its level is above 1
    engine::GameObject* createEnemy();
    bool isAllChildEnemiesDead() const;
    bool isAllRelatedEnemiesDead() const override;
};

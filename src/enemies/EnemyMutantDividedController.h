#pragma once
// The divided mutant: when it dies it splits into four mutants one level lower, which split in
// turn; a level-1 mutant has no children. It counts as dead for its scenario only when it and
// every descendant are dead, an answer that outlives its scene object.

#include <memory>
#include <vector>

#include "enemies/EnemyController.h"

class EnemyMutantDividedController
    : public engine::ComponentT<EnemyMutantDividedController, EnemyController> {
  public:
    static constexpr int CHILDREN = 4;

    // --- Fields ---
    std::vector<std::shared_ptr<EnemyMutantDividedController>> childEnemyList;
    engine::GameObject* sphereChildSceneObject = nullptr;  // its scale shows the level
    bool isAfterDeadTriggered = false;                     // the after-death step has run
    // The kind's template, which children copy: set on the template by whoever makes it.
    engine::GameObject* childTemplate = nullptr;

    // --- Hooks and operations ---
    void awake() override;  // the enemy's creation step, then the death callback
    void afterDead();       // four children when its level is 2 or more
    engine::GameObject* createEnemy();
    bool isAllChildEnemiesDead() const;
    bool isAllRelatedEnemiesDead() const override;
};

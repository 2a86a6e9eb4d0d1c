/*
 * Hangs the split on the base controller's after-death callback, where afterDead fills
 * childEnemyList and then raises isAfterDeadTriggered. The death query recurses through that list
 * until it reaches mutants without children.
 */
#include "enemies/EnemyMutantDividedController.h"

#include "enemies/MutantBirth.h"

void EnemyMutantDividedController::awake() {
    EnemyController::awake();
    childEnemyList.clear();
    isAfterDeadTriggered = false;
    sphereChildSceneObject = mutant_birth::findSphere(gameObject());
    setAfterDeadMethod([this] { afterDead(); });
}

void EnemyMutantDividedController::afterDead() {
    if (enemyLevel >= 2) {
        for (int i = 0; i < CHILDREN; ++i) {
            engine::GameObject* child = createEnemy();
            if (child == nullptr) continue;
            if (auto* mutant = child->getComponent<EnemyMutantDividedController>())
                childEnemyList.push_back(engine::sharedFrom(mutant));
        }
    }
    isAfterDeadTriggered = true;
}

engine::GameObject* EnemyMutantDividedController::createEnemy() {
    return mutant_birth::createChild(*this, childTemplate);
}

bool EnemyMutantDividedController::isAllChildEnemiesDead() const {
    for (const auto& child : childEnemyList)
        if (!child->isAllRelatedEnemiesDead()) return false;
    return true;
}

bool EnemyMutantDividedController::isAllRelatedEnemiesDead() const {
    // Between death and the end of afterDead the list may still be empty, which would count as all
    // dead; the flag keeps the family reported as alive until then.
    if (isAlive || !isAfterDeadTriggered) return false;
    return isAllChildEnemiesDead();
}

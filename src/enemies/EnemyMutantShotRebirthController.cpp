/*
 * Hooks births onto the base controller's after-hit callback, each call adding at most one child
 * to childEnemyList, which the death query later walks recursively.
 */
#include "enemies/EnemyMutantShotRebirthController.h"

#include "enemies/MutantBirth.h"

void EnemyMutantShotRebirthController::awake() {
    EnemyController::awake();
    childEnemyList.clear();
    sphereChildSceneObject = mutant_birth::findSphere(gameObject());
    setAfterShotHitMethod([this] { afterShotHit(); });
}

void EnemyMutantShotRebirthController::afterShotHit() {
    // Ends the chain: a level-3 mutant bears level-2 children, those bear level-1 ones, and these
    // stop here. Without it, levels would go on down to 0 and below.
    if (enemyLevel <= 1) return;
    engine::GameObject* child = createEnemy();
    if (child == nullptr) return;
    if (auto* mutant = child->getComponent<EnemyMutantShotRebirthController>())
        childEnemyList.push_back(engine::sharedFrom(mutant));
}

engine::GameObject* EnemyMutantShotRebirthController::createEnemy() {
    return mutant_birth::createChild(*this, childTemplate);
}

bool EnemyMutantShotRebirthController::isAllChildEnemiesDead() const {
    for (const auto& child : childEnemyList)
        if (!child->isAllRelatedEnemiesDead()) return false;
    return true;
}

bool EnemyMutantShotRebirthController::isAllRelatedEnemiesDead() const {
    if (isAlive) return false;
    return isAllChildEnemiesDead();
}

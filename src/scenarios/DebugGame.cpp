/*
 * Starts with a single small spider and sets its bonus ammo to UZI, provided the creator returned
 * an enemy.
 */
#include "scenarios/DebugGame.h"

#include "enemies/EnemyController.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"

void DebugGame::startScenarioSpecificSteps() {
    auto enemy = enemyCreator->createEnemy(LevelResourceManager::Instance->spiderSmall, 1, 0.0f);
    if (enemy) enemy->predefinedBonusAmmo = progress::WeaponType::UZI;
}

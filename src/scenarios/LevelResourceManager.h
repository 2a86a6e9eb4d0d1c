#pragma once
// The one holder of the enemy, nest and tutorial templates, set in the scene.

#include <vector>

#include "engine/World.h"
#include "progress/GameLevel.h"

class LevelResourceManager : public engine::ComponentT<LevelResourceManager> {
  public:
    static inline LevelResourceManager* Instance = nullptr;

    // --- Templates ---
    engine::GameObject* level0TutorialMovementTemplate = nullptr;
    engine::GameObject* level0TutorialReloadTemplate = nullptr;
    engine::GameObject* level0TutorialShotTemplate = nullptr;
    engine::GameObject* spiderSmall = nullptr;
    engine::GameObject* spiderMedium = nullptr;
    engine::GameObject* spiderLarge = nullptr;
    engine::GameObject* spiderXLarge = nullptr;
    engine::GameObject* spiderShotBirthMutant = nullptr;
    engine::GameObject* spiderDividedMutant = nullptr;
    engine::GameObject* monsterSmall = nullptr;
    engine::GameObject* monsterMedium = nullptr;
    engine::GameObject* monsterLarge = nullptr;
    engine::GameObject* monsterXLarge = nullptr;
    engine::GameObject* nest = nullptr;

    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // The enemy kinds available at a campaign position, in their fixed order: small spiders
    // only early on, all eight kinds from episode 3. Never the mutants or the nest.
    std::vector<engine::GameObject*> getEnemyInformationForLevel(progress::GameLevel level,
                                                                 int part) const;
};

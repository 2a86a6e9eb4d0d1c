#pragma once
// A headless game running a scenario that places nothing, so that the only things on the
// playfield are the survivor and the pickups a test drops. The survivor holds the pistol.

#include <memory>
#include <vector>

#include "app/AppController.h"
#include "app/GameController.h"
#include "collectables/CollectableCreator.h"
#include "collectables/CollectableDecider.h"
#include "player/WeaponDefinition.h"
#include "progress/GameData.h"
#include "scenarios/GameScenario.h"
#include "support/GameWorld.h"

namespace collectables_test {

class QuietScenario : public GameScenario {
  public:
    using GameScenario::GameScenario;
    void startScenarioSpecificSteps() override {}
};

// Far from the survivor's start (82, 0, 0), inside the game area.
inline const engine::Vector3 DROP_POINT{64.0f, 0.7f, 12.0f};

class PickupField {
  public:
    PickupField() {
        g.game.app->startGame();
        controller->initializeGame(std::make_shared<QuietScenario>(
            controller, g.game.playfield, g.game.player, progress::GameLevel::SURVIVAL, 0));
        g.frames(1);
    }

    // Sets every ratio, so that a test decides which chances can come up: 0 never comes up
    // (the draw is never below 0), 1000 always does for a power of 1 or more.
    static void setRatios(float crystal, float pistol, float ak47, float uzi) {
        engine::Random any(1);
        CollectableDecider::initialize(any);
        CollectableDecider::crystalRatio = crystal;
        CollectableDecider::pistolRatio = pistol;
        CollectableDecider::ak47Ratio = ak47;
        CollectableDecider::uziRatio = uzi;
    }

    // The live objects under the playfield that carry a T.
    template <class T>
    std::vector<T*> onField() const {
        std::vector<T*> found;
        g.game.playfield->getComponentsInChildren(found);
        return found;
    }

    // The survivor stands at `position` (on the ground below it) from the next physics step.
    void moveSurvivorTo(engine::Vector3 position) {
        position.y = 0.0f;
        g.game.player->transform().setPosition(position);
    }
    void moveSurvivorAway() { moveSurvivorTo({100.0f, 0.0f, -25.0f}); }

    static std::shared_ptr<Weapon> registryWeapon(progress::WeaponType type) {
        return WeaponDefinition::Instance->getWeapon(type);
    }
    static progress::GameData& profile() { return *progress::GameData::loadedGame; }

    testing_support::GameWorld g;
    GameController* controller = g.game.gameController;
    CollectableCreator* creator = controller->collectableCreator;
};

}  // namespace collectables_test

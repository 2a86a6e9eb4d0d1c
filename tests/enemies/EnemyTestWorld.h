#pragma once
// A small headless game world for the enemies' tests: the playfield with its walkable ground,
// the survivor (with the attack-slot ring), the game controller at game speed 0.7 and the real
// enemy and nest templates. Frames are stepped at 60 per second.

#include <cstdint>
#include <memory>

#include "app/GameController.h"
#include "content/enemies/EnemyContent.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "enemies/PlayerSlotController.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/SphereCollider.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/ShotController.h"
#include "progress/GameData.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"

class EnemyTestWorld {
  public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr float GAME_SPEED = 0.7f;
    static constexpr int SURVIVOR_HEALTH = 1000000;

    explicit EnemyTestWorld(uint64_t seed = 7) : world(seed) {
        progress::GameData::loadedGame = std::make_shared<progress::GameData>();
        engine::GameObject* scene = world.createObject("gameScene");
        engine::GameObject* control = world.createObject("gameController", scene);
        control->setTag("GameController");
        resources = control->addComponent<LevelResourceManager>();
        playfield = world.createObject("game", scene);
        survivor = world.createObject("survivor", scene);
        survivor->setTag("Player");
        survivorMovement = survivor->addComponent<PlayerController>();
        survivorHealth = survivor->addComponent<PlayerHealth>();
        survivorHealth->startingHealth = SURVIVOR_HEALTH;
        survivorHealth->initializeHealth();
        addAttackSlots(world, survivor);
        slots = survivor->getComponent<PlayerSlotController>();
        controller = control->addComponent<GameController>();
        controller->game = playfield;
        controller->player = survivor;
        controller->setSpeed(GAME_SPEED);
        buildEnemyTemplates(world, *resources);
        world.system<engine::Navigation>().buildNavMesh(playfieldNavigation());
        creator = std::make_unique<ScenarioEnemyCreator>(playfield, survivor);
    }

    // Steps whole frames until `seconds` of game time have passed.
    void run(double seconds) {
        const double end = world.time() + seconds - 1e-9;
        while (world.time() < end)
            world.step(FRAME_SECONDS);
    }

    engine::Vector3 survivorPosition() const { return survivor->transform().position(); }

    // An enemy of the kind at `position`, made the way scenarios make them.
    std::shared_ptr<EnemyController> spawn(engine::GameObject* kind,
                                           const engine::Vector3& position) {
        return creator->createEnemyFromTemplate(kind, position);
    }

    // A bullet as the survivor's weapon leaves it, for handing to onTriggerEnter; kept readable
    // after its removal.
    std::shared_ptr<engine::Collider> makeShot(int hitpoint, const char* tag = "Shot") {
        engine::GameObject* shot = world.createObject("shot", playfield);
        shot->setTag(tag);
        shot->transform().setPosition({0.0f, 1.0f, 60.0f});
        shot->addComponent<ShotController>()->hitpoint = hitpoint;
        return engine::sharedFrom<engine::Collider>(shot->addComponent<engine::SphereCollider>());
    }

    engine::World world;
    engine::GameObject* playfield = nullptr;
    engine::GameObject* survivor = nullptr;
    PlayerController* survivorMovement = nullptr;
    PlayerHealth* survivorHealth = nullptr;
    PlayerSlotController* slots = nullptr;
    GameController* controller = nullptr;
    LevelResourceManager* resources = nullptr;
    std::unique_ptr<ScenarioEnemyCreator> creator;
};

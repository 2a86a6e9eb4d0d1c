/*
 * Runs a nest's life around the isAlive flag. Creation draws the first due time, and update breeds
 * once game time has passed nextEnemyTime, recording each bred enemy in createdSpiders. Shots come
 * in through the trigger callback and wear health down in takeHit; the hit that uses it up clears
 * isAlive, which ends breeding, and starts the destroyHub routine. The death queries read only
 * isAlive and createdSpiders, not the scene object.
 */
#include "enemies/EnemyHubController.h"

#include "art/FightEffects.h"
#include "core/GameReports.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyRoster.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "player/PlayerController.h"
#include "player/ShotController.h"

namespace {
constexpr float NEST_REMAINS_RADIUS = 2.0f;  // the crater it leaves, world units
constexpr float FIRST_ENEMY_MIN_SECONDS = 0.1f;
constexpr float FIRST_ENEMY_MAX_SECONDS = 5.0f;
}  // namespace

void EnemyHubController::onEnable() { world().system<EnemyRoster>().add(this); }

void EnemyHubController::onDisable() {
    if (auto* roster = world().findSystem<EnemyRoster>()) roster->remove(this);
}

void EnemyHubController::awake() {
    gameController = GameReports::find(world());
    isAlive = true;
    enemyTemplates.clear();
    // Without a default the list stays empty, and createRandomEnemy then returns without breeding
    // until setEnemyTypes supplies kinds.
    if (defaultEnemyTemplate != nullptr) enemyTemplates.push_back(defaultEnemyTemplate);
    firstEnemyTime = world().random().range(FIRST_ENEMY_MIN_SECONDS, FIRST_ENEMY_MAX_SECONDS);
    nextEnemyTime = world().time() + firstEnemyTime;
    if (engine::GameObject* survivor = world().findWithTag("Player")) {
        player = survivor->getComponent<PlayerController>();
    }
    controller = this;
    extraEnemySpeed = 0.0f;
    createdSpiders.clear();
}

void EnemyHubController::update() {
    if (!controller->isAlive) return;
    if (player == nullptr || !player->isAlive) return;
    const double now = world().time();
    if (!(nextEnemyTime < now)) return;
    // Counted from now, not from the missed due time, so a late frame causes no burst: due at 20.0
    // but seen at 20.3, with both rates at 10, the next is due at 30.3.
    nextEnemyTime = now + world().random().range(enemyCreationRateMin, enemyCreationRateMax);
    createRandomEnemy();
}

void EnemyHubController::onTriggerEnter(engine::Collider& other) {
    // A nest that is already sinking ignores shots as an immortal one does: they are not used up
    // and show no hit.
    if (immortal || !other.gameObject().compareTag("Shot") || !isAlive) return;
    auto* shot = other.gameObject().getComponentInParent<ShotController>();
    if (shot == nullptr) return;
    shot->destroyShotAfterHit();
    art::showShotHit(gameObject(), other.transform().position());
    takeHit(shot->hitpoint);
}

// --- Operations ---

void EnemyHubController::setEnemyTypes(std::vector<engine::GameObject*> enemylist) {
    if (enemylist.empty()) {
        engine::Log::write("EnemyHubController - an empty list of kinds is ignored");
        return;
    }
    enemyTemplates = std::move(enemylist);
}

void EnemyHubController::takeHit(int hitPoint) {
    health -= hitPoint;
    // Health may go on falling below zero in later calls; testing isAlive as well makes destroyHub
    // start only once, so score and coins are given once.
    if (health <= 0 && isAlive) {
        isAlive = false;
        startRoutine(destroyHub());
    }
}

void EnemyHubController::createRandomEnemy() {
    if (enemyTemplates.empty()) return;
    const int i = world().random().range(0, static_cast<int>(enemyTemplates.size()));
    const engine::GameObject* kind = enemyTemplates[static_cast<size_t>(i)];
    if (kind == nullptr) return;
    // The copy becomes the nest's sibling rather than its child, so the sinking nest does not
    // carry its brood down with it.
    engine::GameObject* copy = world().instantiate(
        *kind, transform().position(), kind->transform().localRotation(), gameObject().parent());
    auto* enemy = copy->getComponent<EnemyController>();
    if (enemy == nullptr) {
        engine::Log::write("EnemyHubController - template '" + kind->name() +
                           "' has no EnemyController");
        return;
    }
    // The bonus goes onto the copy, never the template, so it does not build up from one enemy to
    // the next: 3 with a bonus of 0.5 gives 3.5 each time.
    enemy->enemySpeed += extraEnemySpeed;
    enemy->setSpeed(enemy->enemySpeed);
    // Shared ownership keeps the component alive for isAllCreatedSpidersKilled after the enemy's
    // object is removed.
    createdSpiders.push_back(engine::sharedFrom(enemy));
}

bool EnemyHubController::isAllCreatedSpidersKilled() const {
    // Asked whether or not its object is gone: a removed enemy still answers for its
    // offspring (the children of a split mutant outlive its body).
    for (const auto& spider : createdSpiders) {
        if (!spider->isAllRelatedEnemiesDead()) return false;
    }
    return true;
}

bool EnemyHubController::isAllRelatedEnemiesDead() const {
    return !isAlive && isAllCreatedSpidersKilled();
}

// --- Routines ---

engine::Routine EnemyHubController::destroyHub() {
    float h = transform().position().y;
    if (gameController != nullptr) gameController->addScore(killScore);
    art::showKill(gameObject(), NEST_REMAINS_RADIUS, true);
    // The height is tested before it is applied, so the nest is never placed below SINK_BOTTOM: a
    // step from -1.95 to -2.02 ends the loop with the nest at -1.95.
    while (h >= SINK_BOTTOM) {
        const engine::Vector3 p = transform().position();
        transform().setPosition({p.x, h, p.z});
        co_await engine::waitSeconds(SINK_STEP_SECONDS);
        h -= SINK_SPEED * static_cast<float>(world().deltaTime());
    }
    co_await engine::waitSeconds(SUNKEN_SECONDS);
    if (gameController != nullptr) {
        // The drop must come before the removal below, since it is placed at this object's own
        // position.
        gameController->createCoins(DESTROY_COINS, transform().position(),
                                    progress::WeaponType::NONE);
    }
    world().destroy(&gameObject());
}

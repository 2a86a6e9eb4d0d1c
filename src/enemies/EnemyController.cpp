/*
 * Runs an enemy from creation to removal. awake() gathers the references; then each frame is
 * handled by updateApart() where nothing shared changes, or by update(), and both rely on course()
 * and faces() to reach the same decisions. A shot enters at onTriggerEnter() and goes through
 * takeHit() to the stop() routine, which hands over to die() once health has run out. These paths
 * share isAlive, running, gameOver and attachedSlotIndex, so a change to when one of them is
 * written affects the others.
 */
#include "enemies/EnemyController.h"

#include <algorithm>
#include <string>

#include "art/FightEffects.h"
#include "core/GameReports.h"
#include "enemies/EnemyRoster.h"
#include "enemies/PlayerSlotController.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "player/PlayerController.h"
#include "player/ShotController.h"
#include "progress/GameData.h"

void EnemyController::onEnable() { world().system<EnemyRoster>().add(this); }

void EnemyController::onDisable() {
    // The roster may be absent here, and then there is nothing to leave.
    if (auto* roster = world().findSystem<EnemyRoster>()) roster->remove(this);
}

void EnemyController::awake() {
    isAlive = true;
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim = gameObject().getComponent<engine::Animator>();
    if (engine::GameObject* survivor = world().findWithTag("Player")) {
        playerTransform = &survivor->transform();
        playerController = survivor->getComponent<PlayerController>();
        slotRing_ = survivor->getComponent<PlayerSlotController>();
        // The weak pointer tells whether the ring still lives and the raw one gives access to it;
        // slotRing() needs both, so they must be set together.
        playerSlotController = engine::sharedFrom(slotRing_);
    }
    attachedSlotIndex = -1;
    gameController = GameReports::find(world());
    // Has to follow the lookups of agent and gameController, since it reads the game speed from
    // one and sets the other.
    setSpeed(enemySpeed);
    // Clears whatever the copy carried, so a bonus weapon must be set after this step.
    predefinedBonusAmmo = progress::WeaponType::NONE;
    sound = gameObject().getComponent<engine::AudioSource>();
    if (sound != nullptr) {
        const auto& profile = progress::GameData::loadedGame;
        // Without a loaded profile the effect volume counts as full.
        const float sfx = profile != nullptr ? profile->sfxVolume : 1.0f;
        sound->setVolume(sfx * enemy_sfx);
        sound->pause();
    } else {
        engine::Log::write("EnemyController - sound source of enemy '" + gameObject().name() +
                           "' not found");
    }
    if (anim != nullptr) anim->setFloat("random", world().random().range(0.0f, 1.0f));
}

void EnemyController::update() {
    if (!isAlive) return;
    follow();
    setMovementAnimation();
}

// True means the frame is finished; false means update() must do all of it. Every return of false
// therefore has to come before the first change, which is the setDestination() call near the end;
// otherwise update() would repeat half a frame.
bool EnemyController::updateApart() {
    if (!isAlive) return true;
    if (playerTransform == nullptr) return true;  // neither step does anything
    // What update() would do, decided first from world values read without keeping them;
    // anything that changes what others share waits for update() on the calling thread.
    const engine::Vector3 position = transform().positionReadOnly();
    const engine::Vector3 survivor = playerTransform->positionReadOnly();
    const float d = engine::distance(position, survivor);
    const bool follows = agent != nullptr && agent->enabled();
    // Left null at close range, which makes course() head straight for the survivor.
    const PlayerSlotController* slots = d < DIRECT_CHASE_DISTANCE ? nullptr : slotRing();
    // With a living ring, an enemy at distance 4 that holds a slot must return it and one at
    // distance 10 without a slot must take one, so both wait for update(). At distance 10 with a
    // slot it carries on here.
    if (follows && (d < DIRECT_CHASE_DISTANCE ? attachedSlotIndex != -1
                                              : slots != nullptr && attachedSlotIndex == -1)) {
        return false;  // a slot to give back or to take
    }
    bool attacks = false;
    if (!gameOver) {
        if (playerController == nullptr || !playerController->isAlive) return false;
        // Mirrors setMovementAnimation(): a running enemy that is not near keeps running, one that
        // is near and facing attacks, and a standing one that is near and facing needs no change.
        const bool near = d < arrivalDistance();
        if (running) {
            if (near) {
                if (!faces(position, survivor, transform().rotationReadOnly())) return false;
                attacks = true;
            }
        } else if (!near || !faces(position, survivor, transform().rotationReadOnly())) {
            return false;  // starts to run, or turns first
        }
    }
    // The destination is set before the attack, the same order as follow() and
    // setMovementAnimation() in update().
    if (follows) agent->setDestination(course(position, survivor, d, slots));
    if (attacks) attack();
    return true;
}

void EnemyController::onTriggerEnter(engine::Collider& other) {
    // A dead enemy does not use up shots: they pass through it until it is removed.
    if (!isAlive || !other.gameObject().compareTag("Shot")) return;
    auto* shot = other.gameObject().getComponentInParent<ShotController>();
    if (shot == nullptr) return;
    // The shot's hit points are read further down, so the shot component has to stay readable
    // until this method ends.
    shot->destroyShotAfterHit();
    art::showShotHit(gameObject(), other.transform().position());
    if (afterHitMethod) afterHitMethod();
    takeHit(shot->hitpoint);
}

// --- Speed ---

void EnemyController::setSpeed(float speed) {
    enemySpeed = speed;
    // enemySpeed stays unscaled, so repeated addSpeed() calls don't multiply the game speed in
    // twice: 3.5 at game speed 2 walks at 7, and adding 1 gives 9. A later change of game speed
    // reaches the agent only with the next setSpeed().
    const float gameSpeed = gameController != nullptr ? gameController->getGameSpeed() : 1.0f;
    if (agent != nullptr) agent->setSpeed(gameSpeed * speed);
}

// --- Damage ---

void EnemyController::takeHit(int hitPoint) {
    health -= hitPoint;
    // Falls at once, not after the flinch, so movement stops and further shots are ignored while
    // stop() is still waiting.
    if (health <= 0) isAlive = false;
    startRoutine(stop());
}

void EnemyController::showDeath() {
    const auto* body = gameObject().getComponent<engine::CapsuleCollider>();
    const engine::Vector3 scale = transform().lossyScale();
    // The wider horizontal scale counts and height is left out: a body radius of 0.5 at scale (2,
    // 1, 3) gives 1.5.
    const float radius =
        (body != nullptr ? body->radius : DEFAULT_BODY_RADIUS) * std::max(scale.x, scale.z);
    art::showKill(gameObject(), radius, enemyLevel >= BIG_ENEMY_LEVEL);
}

// --- Per-frame steps ---

void EnemyController::follow() {
    // A disabled agent, as during a flinch, also skips the slot handling, so a held slot stays
    // held.
    if (agent == nullptr || !agent->enabled() || playerTransform == nullptr) return;
    const engine::Vector3 position = transform().position();
    const engine::Vector3 survivor = playerTransform->position();
    const float d = engine::distance(position, survivor);
    PlayerSlotController* slots = nullptr;
    if (d < DIRECT_CHASE_DISTANCE) {
        giveBackSlot();
    } else if ((slots = slotRing()) != nullptr && attachedSlotIndex == -1) {
        // Taken once and kept while the enemy stays outside the direct chase distance. Without a
        // ring slots is null and the enemy chases directly.
        attachedSlotIndex = slots->attachToSlot(position);
    }
    agent->setDestination(course(position, survivor, d, slots));
}

engine::Vector3 EnemyController::course(const engine::Vector3& position,
                                        const engine::Vector3& survivor, float distance,
                                        const PlayerSlotController* slots) const {
    if (slots == nullptr) return survivor;
    // The agent comes to rest within its stopping distance of a point, which can be short of
    // the distance that sends the enemy on; once at rest at a point, it goes on: from the outer
    // point to the inner one, from the inner one straight at the survivor.
    const float arrival = arrivalDistance();
    // With a stopping distance of 2 arrival is 2.1: an enemy 17 from the survivor and 2 from its
    // outer point already heads for the inner one.
    const engine::Vector3 inner = slots->getFirstLevelSlotPosition(attachedSlotIndex);
    if (distance >= INNER_SLOT_DISTANCE) {
        const engine::Vector3 outer = slots->getSecondLevelSlotPosition(attachedSlotIndex);
        return engine::distance(position, outer) < arrival ? inner : outer;
    }
    return engine::distance(position, inner) < arrival ? survivor : inner;
}

void EnemyController::setMovementAnimation() {
    if (gameOver || playerTransform == nullptr) return;
    const float d = engine::distance(transform().position(), playerTransform->position());
    // A survivor without a PlayerController counts as dead. Setting gameOver makes this branch run
    // once and keeps stop() from enabling the agent again.
    if (playerController == nullptr || !playerController->isAlive) {
        idle();
        if (agent != nullptr) agent->setEnabled(false);
        gameOver = true;
        return;
    }
    const float reach = arrivalDistance();
    if (running) {
        // lookPlayer() is asked only within reach, so an enemy still on its way is not turned
        // here. One within reach but facing away turns a step each frame and attacks later.
        if (d < reach && lookPlayer()) attack();
    } else if (d >= reach || !lookPlayer()) {
        run();
    }
}

bool EnemyController::lookPlayer() {
    const engine::Vector3 position = transform().position();
    const engine::Vector3 survivor = playerTransform->position();
    const engine::Quaternion current = transform().rotation();
    if (faces(position, survivor, current)) return true;
    engine::Vector3 direction = survivor - position;
    // Flattened so that a height difference turns the enemy sideways only and never tilts it.
    direction.y = 0.0f;
    const engine::Quaternion target = engine::lookRotation(direction, engine::VECTOR_UP);
    // The step is per frame, not per second. An error of 20° shrinks to 18°, then 16.2°, and
    // passes the 10° limit after seven such turns; the result is still false on the frame of the
    // last turn.
    transform().setRotation(engine::slerp(current, target, TURN_FRACTION));
    return false;
}

bool EnemyController::faces(const engine::Vector3& position, const engine::Vector3& survivor,
                            const engine::Quaternion& rotation) const {
    engine::Vector3 direction = survivor - position;
    direction.y = 0.0f;
    const engine::Quaternion target = engine::lookRotation(direction, engine::VECTOR_UP);
    return engine::angleBetween(rotation, target) <= FACING_DEGREES;
}

void EnemyController::idle() {
    setTrigger("stop");
    // Lets the current sound play to its end instead of cutting it off.
    if (sound != nullptr) sound->loop = false;
}

void EnemyController::run() {
    // An attack trigger still pending could otherwise fire after the run has begun.
    if (anim != nullptr) anim->resetTrigger("attack");
    setTrigger("run");
    // Set before the sound check, so an enemy without a sound source changes state too.
    running = true;
    if (sound == nullptr) return;
    if (enemyRun) {
        sound->loop = true;
        sound->setClip(enemyRun);
        sound->play();
    } else {
        sound->stop();
    }
}

void EnemyController::attack() {
    setTrigger("attack");
    // Keeps the following frames from triggering the attack again; run() must come first, once the
    // enemy is out of reach or no longer facing.
    running = false;
}

PlayerSlotController* EnemyController::slotRing() const {
    // Asked by every enemy every frame: whether the ring still lives is read off its count,
    // without the atomic increment and decrement of a lock.
    return playerSlotController.expired() ? nullptr : slotRing_;
}

float EnemyController::arrivalDistance() const {
    // Without an agent the result is 0, and as no distance is below 0, such an enemy never
    // attacks.
    return agent != nullptr ? agent->stoppingDistance() + ARRIVAL_TOLERANCE : 0.0f;
}

void EnemyController::giveBackSlot() {
    // Makes repeated calls harmless: follow(), die() and onDestroy() may all come here, yet a slot
    // is detached once.
    if (attachedSlotIndex == -1) return;
    if (PlayerSlotController* slots = slotRing()) slots->detachFromSlot(attachedSlotIndex);
    attachedSlotIndex = -1;
}

void EnemyController::setTrigger(std::string_view name) {
    if (anim != nullptr) anim->setTrigger(name);
}

// --- Routines ---

engine::Routine EnemyController::stop() {
    if (agent != nullptr) agent->setEnabled(false);
    co_await engine::waitSeconds(FLINCH_SECONDS);
    // Checked after the wait, so a fatal hit landing during an earlier flinch is seen when that
    // flinch ends.
    if (!isAlive) {
        startRoutine(die());
    } else if (agent != nullptr && !gameOver) {
        // An enemy that saw the survivor die while flinching keeps standing.
        agent->setEnabled(true);
    }
}

engine::Routine EnemyController::die() {
    // Several hits can each have a stop() waiting, and each of them starts die() once the enemy is
    // dead; only the first may score and drop.
    if (dieHappened) co_return;
    dieHappened = true;
    // Freed before the wait, so the slot isn't held by a body that is only waiting for removal.
    giveBackSlot();
    if (gameController != nullptr) gameController->addScore(killScore);
    setTrigger("die");
    showDeath();
    if (sound != nullptr) {
        sound->stop();
        sound->setClip(enemyDie);
        sound->loop = false;
        sound->play();
    }
    if (afterDeadMethod) afterDeadMethod();
    // Covers a die() started directly, without takeHit() having cleared the flag.
    isAlive = false;
    co_await engine::waitSeconds(waitSecondsAfterDie);
    if (gameController != nullptr) {
        // predefinedBonusAmmo is read only now, so a value set during the wait still counts.
        gameController->createCoins(enemyLevel, transform().position(), predefinedBonusAmmo);
    }
    // Comes last because the drop above needs the object's position.
    world().destroy(&gameObject());
}

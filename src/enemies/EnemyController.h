#pragma once
// A spider or monster: chases the survivor through its attack slot, turns toward it, switches
// between the run and attack animations, takes hits from shots and runs the death sequence
// (score and kill, coins, an optional ammo box). The bite itself is EnemyHit's.
//
// Each frame while alive: follow (where to walk), then setMovementAnimation (run or attack).
//   follow: at 6 or more from the survivor the enemy walks to its slot's outer point (15 from
//   the survivor) while 16 or more away, else to the inner point (5); nearer than 6 it gives
//   the slot back and walks straight at the survivor. Its agent stops short of a point by its
//   stopping distance, so an enemy that has arrived at the outer point goes on to the inner
//   one, and one that has arrived at the inner point goes on to the survivor: a survivor who
//   stands still is reached from every side.
//   setMovementAnimation: attacks once within the agent's stopping distance (where the agent
//   comes to rest) and facing the survivor (within 10°, turning a tenth of the way per frame
//   until then); runs otherwise.
// A hit stops the agent for 0.1 s; the hit that takes health to 0 or below kills: score and
// kill at once, the "die" animation, and waitSecondsAfterDie later the drop and removal.
// When the survivor dies, every living enemy stands idle with its agent disabled for good.
//
// Template needs: a NavMeshAgent, an Animator with the triggers "run", "attack", "stop", "die"
// and the float "random", an AudioSource (optional, logged when missing), a trigger collider.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "enemies/Enemy.h"
#include "engine/World.h"
#include "progress/WeaponType.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
struct AudioClip;
}  // namespace engine
class GameReports;
class PlayerController;
class PlayerSlotController;

class EnemyController : public engine::ComponentT<EnemyController>, public Enemy {
  public:
    // A callback with no arguments and no result; each slot holds at most one.
    using afterActionDelegateMethod = std::function<void()>;

    // Walking straight at the survivor below this distance, to a slot at or beyond it, units.
    static constexpr float DIRECT_CHASE_DISTANCE = 6.0f;
    // To the slot's inner point below this distance, to its outer point at or beyond it, units.
    static constexpr float INNER_SLOT_DISTANCE = 16.0f;
    // Facing the survivor within this angle counts as facing it, degrees.
    static constexpr float FACING_DEGREES = 10.0f;
    // Fraction of the remaining turn taken per frame while not facing the survivor.
    static constexpr float TURN_FRACTION = 0.1f;
    // The navigation agent comes to rest at its stopping distance from the survivor, a hair
    // outside it; within this much beyond it the enemy counts as close enough to attack, units.
    static constexpr float ARRIVAL_TOLERANCE = 0.1f;
    // How long a hit stops the agent, seconds of game time.
    static constexpr double FLINCH_SECONDS = 0.1;
    // The death's remains are as wide as the body; kinds of this level and above die big.
    static constexpr float DEFAULT_BODY_RADIUS = 0.6f;
    static constexpr int BIG_ENEMY_LEVEL = 3;

    // Volume factor shared by all enemies, on top of the profile's effect volume.
    static inline float enemy_sfx = 1.0f;

    // (The fields every frame's step reads come first, with the component's own flags, so that
    // the step reads two or three lines of the controller instead of all five.)

    // --- Statistics (template data) ---
    int health = 100;                  // hit points left
    bool isAlive = false;              // set at creation; false from the hit that kills
    bool running = false;              // run triggered and no attack since
    bool gameOver = false;             // state: the enemy has seen the survivor dead
    bool dieHappened = false;          // state: the death sequence has run
    int killScore = 10;                // points added to the score at death
    int enemyLevel = 1;                // strength class; coins dropped at death
    float waitSecondsAfterDie = 2.0f;  // from the death animation's start to the removal, seconds

    // --- References (found at creation) ---
    int attachedSlotIndex = -1;  // attack slot held, -1 for none
    engine::Transform* playerTransform = nullptr;
    PlayerController* playerController = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    std::weak_ptr<PlayerSlotController> playerSlotController;  // the survivor's slot ring

  private:
    PlayerSlotController* slotRing_ = nullptr;  // what playerSlotController points at

  public:
    engine::Animator* anim = nullptr;
    GameReports* gameController = nullptr;

    // --- Sound ---
    std::shared_ptr<const engine::AudioClip> enemyRun;  // looping run sound; may be absent
    std::shared_ptr<const engine::AudioClip> enemyDie;  // death sound
    engine::AudioSource* sound = nullptr;               // the enemy's one source, found at creation

    // --- Movement and drop ---
    float enemySpeed = 3.5f;  // world units per second, before the game speed
    // Weapon whose ammo box the death drop must contain; scenarios set it after the copy.
    progress::WeaponType predefinedBonusAmmo = progress::WeaponType::NONE;

    // --- Callbacks ---
    afterActionDelegateMethod afterHitMethod;   // on each accepted hit, before the damage
    afterActionDelegateMethod afterDeadMethod;  // once, in the death sequence

    // --- Hooks ---
    // The creation step: references, slot, speed, sound and the "random" animation value.
    void awake() override;
    void update() override;  // follow and setMovementAnimation while alive
    // The same on a worker thread for an enemy that walks on or attacks; false for one that
    // takes or gives back a slot, turns to the survivor, starts to run or has seen it die.
    bool updateApart() override;
    // What updateApart reads: the fields before `anim`.
    size_t byteSize() const override {
        return static_cast<size_t>(
            reinterpret_cast<const char*>(&anim) -
            reinterpret_cast<const char*>(static_cast<const engine::Component*>(this)));
    }
    void onTriggerEnter(engine::Collider& other) override;  // shots
    // A removed enemy gives its slot back, also when it goes without its death sequence (the
    // playfield cleared at the end of a game), so no count outlives its game.
    void onDestroy() override { giveBackSlot(); }
    void onEnable() override;   // on the world's roster of enemies
    void onDisable() override;  // off it

    // --- Speed ---
    // enemySpeed = speed; the agent walks at speed × the game speed of this moment.
    void setSpeed(float speed);
    void addSpeed(float extraSpeed) { setSpeed(enemySpeed + extraSpeed); }

    // --- Callbacks ---
    void setAfterShotHitMethod(afterActionDelegateMethod method) {
        afterHitMethod = std::move(method);
    }
    void setAfterDeadMethod(afterActionDelegateMethod method) {
        afterDeadMethod = std::move(method);
    }

    // --- Damage ---
    // Takes hit points; at 0 or below the enemy is dead. Always flinches (the stop routine).
    void takeHit(int hitPoint);
    bool isAllRelatedEnemiesDead() const override { return !isAlive; }

    // --- Per-frame steps ---
    void follow();
    void setMovementAnimation();
    // Turns a tenth of the way toward the survivor; true when already facing it within 10°.
    bool lookPlayer();
    void idle();
    void run();
    void attack();
    // Distance from its destination within which the agent has arrived: its stopping distance
    // and the tolerance of its arrival. Within it of the survivor (and facing it) it attacks.
    float arrivalDistance() const;

    // --- Routines ---
    engine::Routine stop();  // the flinch, then the death sequence when the hit killed
    engine::Routine die();   // runs once, whatever starts it again

  private:
    friend class EnemyRoster;
    std::size_t rosterSlot_ = 0;  // its place on the roster while switched on

    // The survivor's slot ring, or null once it is gone.
    PlayerSlotController* slotRing() const;

    // Where the agent goes from `position`, `distance` from the survivor at `survivor`, with
    // the slot it holds on `slots` (none: straight at the survivor).
    engine::Vector3 course(const engine::Vector3& position, const engine::Vector3& survivor,
                           float distance, const PlayerSlotController* slots) const;
    // Whether the enemy at `position` faces the survivor at `survivor` within 10°.
    bool faces(const engine::Vector3& position, const engine::Vector3& survivor,
               const engine::Quaternion& rotation) const;
    void setTrigger(std::string_view name);
    void showDeath();  // the burst and the remains
    // Gives the held slot back, if any; attachedSlotIndex = -1.
    void giveBackSlot();
};

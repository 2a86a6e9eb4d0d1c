#include <memory>
#include <string>
#include <string_view>

#include "app/SceneObjectCleaner.h"
#include "art/ArtNames.h"
#include "art/ProceduralSounds.h"
#include "content/enemies/EnemyContent.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHit.h"
#include "enemies/EnemyHubController.h"
#include "enemies/EnemyMutantDividedController.h"
#include "enemies/EnemyMutantShotRebirthController.h"
#include "enemies/PlayerSlotController.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "scenarios/LevelResourceManager.h"

namespace {

using engine::GameObject;

// The two families share their animation set-up and their sounds.
enum class Family { SPIDER, MONSTER };

// One enemy kind. Health, score, level, speed, bite and stopping distance are the tuning values;
// the rest fits the kind's model (radius and height in world units, the attack clip's length
// in seconds).
struct EnemyKind {
    std::string_view name;  // template name and model name
    GameObject* LevelResourceManager::*field;
    Family family;
    int health;
    int killScore;
    int enemyLevel;
    float enemySpeed;  // world units per second, before the game speed
    int spiderHitPoint;
    float stoppingDistance;  // world units from the survivor at which it attacks
    float radius;            // agent and collider radius
    float height;            // collider height
    double attackSeconds;    // one bite of the attack clip
};

// Bigger is tougher and bites harder. The extra large spider is the slowest; its health stays
// near the large one's (nine rifle shots) because the campaign's later episodes send it in
// numbers at a speed that leaves a second or two to stop it.
// clang-format off
constexpr EnemyKind ENEMY_KINDS[] = {
    // name                      field                                 family           health score level speed  bite stop  radius height attack
    {art::SPIDER_SMALL,   &LevelResourceManager::spiderSmall,   Family::SPIDER,  20,    10,   1,    3.5f,  10,  1.6f, 0.55f, 2.0f,  0.9},
    {art::SPIDER_MEDIUM,  &LevelResourceManager::spiderMedium,  Family::SPIDER,  100,   25,   2,    3.8f,  15,  2.0f, 0.7f,  2.0f,  1.0},
    {art::SPIDER_LARGE,   &LevelResourceManager::spiderLarge,   Family::SPIDER,  220,   60,   3,    3.2f,  25,  2.6f, 0.85f, 2.4f,  1.1},
    {art::SPIDER_XLARGE,  &LevelResourceManager::spiderXLarge,  Family::SPIDER,  250,   150,  4,    2.6f,  30,  3.4f, 1.0f,  2.8f,  1.3},
    {art::MONSTER_SMALL,  &LevelResourceManager::monsterSmall,  Family::MONSTER, 60,    15,   1,    3.0f,  15,  1.8f, 0.5f,  2.2f,  1.0},
    {art::MONSTER_MEDIUM, &LevelResourceManager::monsterMedium, Family::MONSTER, 140,   35,   2,    3.2f,  20,  2.2f, 0.6f,  2.6f,  1.1},
    {art::MONSTER_LARGE,  &LevelResourceManager::monsterLarge,  Family::MONSTER, 300,   80,   3,    2.8f,  30,  2.8f, 0.75f, 3.0f,  1.2},
    {art::MONSTER_XLARGE, &LevelResourceManager::monsterXLarge, Family::MONSTER, 700,   200,  4,    2.5f,  50,  3.6f, 0.9f,  3.6f,  1.4},
};
// The mutants' children are made from the same template, one level lower and smaller, with
// level x 20 health and a bite 5 weaker than their parent's (the rules are the mutants' own), so
// the offspring, not the parent, make most of a mutant's work. The shot-birth mutant is level 3:
// each hit on it and on its level-2 children brings one more, two generations from a parent that
// falls to two rifle shots. The divided mutant is level 2: it takes three shots and splits once
// into four level-1 spiders; a level-3 one would leave sixteen more behind them. Their bites are
// light because the offspring appear where the parent stood, within biting range.
constexpr EnemyKind SHOT_BIRTH_MUTANT =
    {art::SPIDER_SHOT_BIRTH_MUTANT, &LevelResourceManager::spiderShotBirthMutant, Family::SPIDER, 60, 500, 3, 3.4f, 15, 2.4f, 0.8f, 2.2f, 1.0};
constexpr EnemyKind DIVIDED_MUTANT =
    {art::SPIDER_DIVIDED_MUTANT, &LevelResourceManager::spiderDividedMutant, Family::SPIDER, 90, 500, 2, 3.0f, 15, 2.4f, 0.8f, 2.2f, 1.0};
// clang-format on

// The nest: a stationary breeder.
constexpr int NEST_HEALTH = 300;
constexpr int NEST_KILL_SCORE = 1157;
constexpr float NEST_RADIUS = 2.2f;  // world units; its trigger's size

constexpr float WAIT_SECONDS_AFTER_DIE = 2.0f;
// The bite's two moments: it starts this far into the attack clip (a fraction), and the clip
// completes it this many seconds later, within the 0.27 s after which the damage lands.
constexpr double BITE_START = 0.35;
constexpr double BITE_COMPLETE_SECONDS = 0.2;
// Above this "random" value an enemy plays the quicker of the two runs.
constexpr float QUICK_RUN_ABOVE = 0.5f;

// The survivor's circle that enemies walk around, world units.
constexpr float SURVIVOR_OBSTACLE_RADIUS = 0.5f;

struct FamilyLook {
    double runSeconds;     // one stride cycle of the run clip
    double quickRunSpeed;  // playback factor of the quicker run
    double dieSeconds;
};

FamilyLook lookOf(Family family) {
    if (family == Family::SPIDER) return {0.6, 1.2, 1.4};
    return {0.8, 1.15, 1.6};
}

// Parameters "random", "run", "attack", "stop", "die"; states idle, run (two paces), attack
// with the bite's events, die, and "stopped" for good once the survivor is dead.
std::shared_ptr<const engine::AnimatorController> makeAnimatorController(const EnemyKind& kind) {
    const FamilyLook look = lookOf(kind.family);
    const std::string clip = std::string(kind.name);
    auto c = std::make_shared<engine::AnimatorController>();
    c->addFloat("random");
    c->addTrigger("run");
    c->addTrigger("attack");
    c->addTrigger("stop");
    c->addTrigger("die");
    using engine::Motion;
    c->addState({.name = "idle", .clip = clip + "Idle", .length = 1.0});
    c->addState({.name = "run",
                 .clip = clip + "Run",
                 .length = look.runSeconds,
                 .motion = Motion::MOVE_FORWARD});
    c->addState({.name = "runQuick",
                 .clip = clip + "Run",
                 .length = look.runSeconds,
                 .speed = look.quickRunSpeed,
                 .motion = Motion::MOVE_FORWARD});
    c->addState({.name = "attack",
                 .clip = clip + "Attack",
                 .length = kind.attackSeconds,
                 .motion = Motion::ATTACK});
    c->addState({.name = "die",
                 .clip = clip + "Die",
                 .length = look.dieSeconds,
                 .loop = false,
                 .motion = Motion::DIE});
    c->addState({.name = "stopped", .clip = clip + "Idle", .length = 1.0});

    c->addTransition({.from = "", .to = "die", .conditions = {{"die"}}});
    c->addTransition({.from = "", .to = "stopped", .conditions = {{"stop"}}});
    for (const char* from : {"idle", "attack"}) {
        c->addTransition(
            {.from = from,
             .to = "runQuick",
             .conditions = {{"run"},
                            {"random", engine::AnimatorConditionMode::GREATER, QUICK_RUN_ABOVE}}});
        c->addTransition({.from = from, .to = "run", .conditions = {{"run"}}});
    }
    for (const char* from : {"idle", "run", "runQuick"}) {
        c->addTransition({.from = from, .to = "attack", .conditions = {{"attack"}}});
    }
    c->addEvent("attack", BITE_START, "hitPlayer");
    c->addEvent("attack", BITE_START + BITE_COMPLETE_SECONDS / kind.attackSeconds, "completeHit");
    return c;
}

struct FamilySounds {
    std::shared_ptr<const engine::AudioClip> run, die, bite;
};

FamilySounds soundsOf(Family family) {
    namespace sounds = art::sounds;
    if (family == Family::SPIDER) {
        return {sounds::clip(sounds::SPIDER_RUN), sounds::clip(sounds::SPIDER_DEATH),
                sounds::clip(sounds::SPIDER_BITE)};
    }
    return {sounds::clip(sounds::MONSTER_RUN), sounds::clip(sounds::MONSTER_DEATH),
            sounds::clip(sounds::MONSTER_BITE)};
}

template <class Controller = EnemyController>
GameObject* makeEnemyTemplate(engine::World& world, const EnemyKind& kind,
                              const FamilySounds& sounds) {
    GameObject* t = world.createTemplate(std::string(kind.name));

    auto* agent = t->addComponent<engine::NavMeshAgent>();
    agent->setSpeed(kind.enemySpeed);
    agent->setRadius(kind.radius);
    agent->setHeight(kind.height);
    agent->setStoppingDistance(kind.stoppingDistance);

    t->addComponent<engine::Animator>(makeAnimatorController(kind));
    t->addComponent<engine::AudioSource>();

    auto* body = t->addComponent<engine::CapsuleCollider>();
    body->isTrigger = true;
    body->radius = kind.radius;
    body->height = kind.height;
    body->center = {0.0f, kind.height * 0.5f, 0.0f};

    t->addComponent<engine::MeshRenderer>(std::string(kind.name));
    t->addComponent<SceneObjectCleaner>();

    auto* enemy = t->addComponent<Controller>();
    enemy->health = kind.health;
    enemy->killScore = kind.killScore;
    enemy->enemyLevel = kind.enemyLevel;
    enemy->waitSecondsAfterDie = WAIT_SECONDS_AFTER_DIE;
    enemy->enemySpeed = kind.enemySpeed;
    enemy->enemyRun = sounds.run;
    enemy->enemyDie = sounds.die;

    auto* bite = t->addComponent<EnemyHit>();
    bite->spiderHitPoint = kind.spiderHitPoint;
    bite->enemyAttack = sounds.bite;
    return t;
}

// A mutant: the enemy with its multiplying controller, its children copied from this same
// template, and the sphere whose scale shows its level. A child's scale is its parent's level
// times a half, so the first generation stands at (level + 1) times a half: each generation is
// smaller than the one it came from.
template <class Controller>
GameObject* makeMutantTemplate(engine::World& world, const EnemyKind& kind,
                               const FamilySounds& sounds) {
    GameObject* t = makeEnemyTemplate<Controller>(world, kind, sounds);
    t->transform().setLocalScale(engine::Vector3{static_cast<float>(kind.enemyLevel + 1) * 0.5f});
    world.createObject("Sphere", t)->transform().setLocalScale(
        engine::Vector3{static_cast<float>(kind.enemyLevel)});
    t->getComponent<Controller>()->childTemplate = t;
    return t;
}

GameObject* makeNestTemplate(engine::World& world, GameObject* defaultKind) {
    GameObject* t = world.createTemplate(std::string(art::NEST));
    auto* body = t->addComponent<engine::SphereCollider>();
    body->isTrigger = true;
    body->radius = NEST_RADIUS;
    body->center = {0.0f, NEST_RADIUS * 0.5f, 0.0f};
    t->addComponent<engine::MeshRenderer>(std::string(art::NEST));
    t->addComponent<SceneObjectCleaner>();
    auto* nest = t->addComponent<EnemyHubController>();
    nest->health = NEST_HEALTH;
    nest->killScore = NEST_KILL_SCORE;
    nest->defaultEnemyTemplate = defaultKind;
    return t;
}

}  // namespace

void buildEnemyTemplates(engine::World& world, LevelResourceManager& resources) {
    const FamilySounds spiderSounds = soundsOf(Family::SPIDER);
    const FamilySounds monsterSounds = soundsOf(Family::MONSTER);
    for (const EnemyKind& kind : ENEMY_KINDS) {
        const FamilySounds& sounds = kind.family == Family::SPIDER ? spiderSounds : monsterSounds;
        resources.*kind.field = makeEnemyTemplate(world, kind, sounds);
    }
    resources.spiderShotBirthMutant = makeMutantTemplate<EnemyMutantShotRebirthController>(
        world, SHOT_BIRTH_MUTANT, spiderSounds);
    resources.spiderDividedMutant =
        makeMutantTemplate<EnemyMutantDividedController>(world, DIVIDED_MUTANT, spiderSounds);
    resources.nest = makeNestTemplate(world, resources.spiderSmall);
}

void addAttackSlots(engine::World& /*world*/, GameObject* survivor) {
    if (survivor->getComponent<PlayerSlotController>() == nullptr) {
        survivor->addComponent<PlayerSlotController>();
    }
    if (survivor->getComponent<engine::NavMeshObstacle>() == nullptr) {
        survivor->addComponent<engine::NavMeshObstacle>()->setRadius(SURVIVOR_OBSTACLE_RADIUS);
    }
}

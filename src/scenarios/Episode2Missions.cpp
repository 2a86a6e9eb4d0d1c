/*
 * Defines the second episode's missions as spawn tables plus the hooks that change how a wave
 * runs. A constructor sets the pace and the speed change, the table method builds new records, and
 * missions with formations replace `createLevelEnemies` with waves from `createInWaves`. Extra
 * enemies such as previews and nests are created outside the table and added to `enemyList`. The
 * factory at the end turns a part number into a mission object.
 */
#include "scenarios/Episode2Missions.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"
#include "scenarios/ScenarioHost.h"

namespace {

using progress::GameLevel;

// Without a wired instance this returns a default-constructed one, so building a table never
// dereferences a null pointer. The static lives until the program ends, which keeps the returned
// reference valid.
const LevelResourceManager& kinds() {
    static const LevelResourceManager none;
    return LevelResourceManager::Instance != nullptr ? *LevelResourceManager::Instance : none;
}

// Takes the kind first so that tables read well; the record's constructor takes the count first.
// Each call makes a new record, so its created count starts at zero.
std::shared_ptr<EnemyInformation> row(engine::GameObject* kind, int count) {
    return std::make_shared<EnemyInformation>(count, kind);
}

}  // namespace

// --- Weapon previews (missions 1 and 3) ---

engine::Routine Episode2PreviewMission::beforeCreatingEnemies() {
    // Made from a template and not from a record, so it uses none of the table's budget: mission 1
    // has this spider on top of its 20.
    if (auto enemy = enemyCreator->createEnemy(previewTemplate(), 0, extraEnemySpeed)) {
        enemy->predefinedBonusAmmo = weapon_;
        enemyList.push_back(std::move(enemy));
    }
    // Outside the `if`, so the table waits its 4 s even when no preview could be created.
    co_await engine::waitSeconds(PREVIEW_LEAD_SECONDS);
}

engine::Routine Episode2PreviewMission::beforeFinishingGameWithSuccess() {
    controller->openWeaponPanel(weapon_);
    // The co_await makes this function a coroutine, as its Routine return type requires, and lets
    // one frame pass after the panel opens.
    co_await engine::nextFrame();
}

Episode2Part1Game::Episode2Part1Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : Episode2PreviewMission(c, g, p, 1, progress::WeaponType::AK47) {
    // Both fields belong to a base class, so they are assigned in the body and not in the
    // initializer list. The preview enemy is created with the same speed change as the table.
    nextEnemyTime = 1.0f;
    extraEnemySpeed = -1.0f;
}

EnemyInformationList Episode2Part1Game::getEnemyInformationForLevel() {
    return {row(kinds().spiderSmall, 20)};
}

engine::GameObject* Episode2Part1Game::previewTemplate() const {
    return kinds().spiderSmall;
}

Episode2Part3Game::Episode2Part3Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : Episode2PreviewMission(c, g, p, 3, progress::WeaponType::UZI) {
    nextEnemyTime = 1.0f;
    extraEnemySpeed = 0.0f;
}

EnemyInformationList Episode2Part3Game::getEnemyInformationForLevel() {
    return {row(kinds().spiderSmall, 40), row(kinds().spiderMedium, 4),
            row(kinds().spiderLarge, 1)};
}

engine::GameObject* Episode2Part3Game::previewTemplate() const {
    return kinds().spiderMedium;
}

// --- Plain tables (missions 2 and 4) ---

Episode2Part2Game::Episode2Part2Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE2, 2) {
    nextEnemyTime = 1.0f;
    extraEnemySpeed = -1.0f;
}

EnemyInformationList Episode2Part2Game::getEnemyInformationForLevel() {
    return {row(kinds().spiderSmall, 40), row(kinds().spiderLarge, 1)};
}

Episode2Part4Game::Episode2Part4Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE2, 4) {
    nextEnemyTime = 1.0f;
    extraEnemySpeed = 0.0f;
}

EnemyInformationList Episode2Part4Game::getEnemyInformationForLevel() {
    return {row(kinds().spiderSmall, 60), row(kinds().spiderMedium, 10),
            row(kinds().spiderLarge, 2)};
}

// --- Nests while the enemies come (mission 5) ---

Episode2Part5Game::Episode2Part5Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE2, 5) {
    nextEnemyTime = 2.0f;
    extraEnemySpeed = 0.0f;
}

EnemyInformationList Episode2Part5Game::getEnemyInformationForLevel() {
    return {row(kinds().spiderSmall, 20), row(kinds().spiderLarge, 2)};
}

engine::Routine Episode2Part5Game::whileCreatingEnemies() {
    for (int n = 0; n < NESTS; ++n) {
        if (auto nest = enemyCreator->createNest({kinds().spiderSmall})) {
            // Equal bounds leave no spread, so the nest's creation interval is a fixed 5 s.
            nest->enemyCreationRateMin = NEST_RATE_SECONDS;
            nest->enemyCreationRateMax = NEST_RATE_SECONDS;
            enemyList.push_back(std::move(nest));
        }
        // A nest that could not be made still uses up its 10 s turn. The wait also follows the
        // fifth nest, so the routine lasts about 50 s.
        co_await engine::waitSeconds(NEST_EVERY_SECONDS);
    }
}

// --- Two lines from opposite sides (missions 6 and 7) ---

Episode2LinesMission::Episode2LinesMission(ScenarioHost* c, engine::GameObject* g,
                                           engine::GameObject* p, int part)
    : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE2, part) {
    nextEnemyTime = 4.0f;
    extraEnemySpeed = 0.0f;
}

engine::Routine Episode2LinesMission::createLevelEnemies(EnemyInformationList enemyInfoList) {
    return createInWaves(
        std::move(enemyInfoList), 10, [this](const EnemyInformationList& list, int i) {
            // Integer division turns the enemy index into a wave number: i = 10 gives k = 1 and
            // the pair 1 and 0, i = 20 gives k = 2 and the pair 2 and 3. The number is not wrapped
            // here, so i = 120 passes on 12 and 13.
            const int k = i / 10;
            watchAll(enemyCreator->createEnemyGroupInFiveStraightLine(list, k, extraEnemySpeed));
            // The second line from the opposite side: sides 0 and 1, or 2 and 3.
            watchAll(enemyCreator->createEnemyGroupInFiveStraightLine(
                list, k % 2 == 0 ? k + 1 : k - 1, extraEnemySpeed));
        });
}

Episode2Part6Game::Episode2Part6Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : Episode2LinesMission(c, g, p, 6) {}

EnemyInformationList Episode2Part6Game::getEnemyInformationForLevel() {
    // The 130 enemies make 13 full waves of ten; a changed table should keep a multiple of ten if
    // the last wave is to be full.
    return {row(kinds().spiderSmall, 127), row(kinds().spiderLarge, 3)};
}

Episode2Part7Game::Episode2Part7Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : Episode2LinesMission(c, g, p, 7) {}

EnemyInformationList Episode2Part7Game::getEnemyInformationForLevel() {
    return {row(kinds().monsterSmall, 127), row(kinds().monsterLarge, 3)};
}

// --- Teams of nine (mission 8) ---

Episode2Part8Game::Episode2Part8Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE2, 8) {
    nextEnemyTime = 4.0f;
    extraEnemySpeed = 0.0f;
}

EnemyInformationList Episode2Part8Game::getEnemyInformationForLevel() {
    // The total is 150, which is not a multiple of nine: 16 teams take 144 and leave 6 in the
    // budget.
    return {row(kinds().monsterSmall, 72), row(kinds().spiderSmall, 72),
            row(kinds().monsterLarge, 3), row(kinds().spiderLarge, 3)};
}

engine::Routine Episode2Part8Game::createLevelEnemies(EnemyInformationList enemyInfoList) {
    return createInWaves(
        std::move(enemyInfoList), 9, [this](const EnemyInformationList& list, int i) {
            // Dividing by the team size gives successive teams the numbers 0, 1, 2 and so on.
            watchAll(enemyCreator->createEnemyGroupInTeamOfNine(list, i / 9, extraEnemySpeed));
        });
}

// --- Lines, ten nests and the boss step (mission 9) ---

Episode2Part9Game::Episode2Part9Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p)
    : EpisodeWithEnemyBase(c, g, p, GameLevel::EPISODE2, 9) {
    nextEnemyTime = 2.0f;
    extraEnemySpeed = 0.0f;
}

EnemyInformationList Episode2Part9Game::getEnemyInformationForLevel() {
    return {row(kinds().monsterSmall, 10), row(kinds().monsterMedium, 10),
            row(kinds().monsterLarge, 10)};
}

engine::Routine Episode2Part9Game::createLevelEnemies(EnemyInformationList enemyInfoList) {
    // The nests come beside the lines; the watch waits for the last of them.
    bool nestsStarted = false;
    // The waves run after this method has returned, so the callback keeps its own copy of
    // `nestsStarted`; a reference to the local would dangle. `mutable` lets the first wave set
    // that copy, so later waves do not start the nests again.
    return createInWaves(
        std::move(enemyInfoList), 5,
        [this, nestsStarted](const EnemyInformationList& list, int i) mutable {
            if (!nestsStarted) {
                // Started as a separate routine and not awaited, so the lines keep their own pace
                // while the nests appear.
                startRoutine(whileCreatingEnemies());
                nestsStarted = true;
            }
            watchAll(
                enemyCreator->createEnemyGroupInFiveStraightLine(list, i / 5, extraEnemySpeed));
        },
        [this]() -> engine::Routine {
            // Six waves of five use up the 30 enemies well before the nest routine's ten waits of
            // 10 s are over, so this checks the flag once a second. The coroutine reads `this`
            // through its closure, which therefore has to outlive the wait.
            while (!isNestCreationCompleted)
                co_await engine::waitSeconds(1.0);
        });
}

engine::Routine Episode2Part9Game::whileCreatingEnemies() {
    for (int n = 0; n < NESTS; ++n) {
        if (auto nest = enemyCreator->createNest({kinds().spiderSmall})) {
            nest->enemyCreationRateMin = NEST_RATE_SECONDS;
            nest->enemyCreationRateMax = NEST_RATE_SECONDS;
            enemyList.push_back(std::move(nest));
        }
        co_await engine::waitSeconds(NEST_EVERY_SECONDS);
    }
    // Set after the loop whether or not each nest could be made; otherwise one failed creation
    // would keep the wait above going forever.
    isNestCreationCompleted = true;
}

std::string Episode2Part9Game::getMessageBeforeBossStep() {
    return "They are preparing for one last attack with all in one!!!\nGet ready...\n";
}

EnemyInformationList Episode2Part9Game::getEnemyInformationForLevelBossStep() {
    const LevelResourceManager& k = kinds();
    // Adds up to 92 enemies, with small ones making up 50 and a single extra-large one of each
    // family.
    return {row(k.spiderSmall, 25),   row(k.monsterSmall, 25), row(k.spiderMedium, 15),
            row(k.monsterMedium, 15), row(k.spiderLarge, 5),   row(k.monsterLarge, 5),
            row(k.spiderXLarge, 1),   row(k.monsterXLarge, 1)};
}

// --- The catalogue's choice ---

std::shared_ptr<EpisodeWithEnemyBase> makeEpisode2Mission(int part, ScenarioHost* c,
                                                          engine::GameObject* g,
                                                          engine::GameObject* p) {
    // Part 1 has no case of its own and shares the default with unknown numbers, so 0 or 12 also
    // gives mission 1. Each call returns a new object, so flags such as `isNestCreationCompleted`
    // start afresh.
    switch (part) {
        case 2:
            return std::make_shared<Episode2Part2Game>(c, g, p);
        case 3:
            return std::make_shared<Episode2Part3Game>(c, g, p);
        case 4:
            return std::make_shared<Episode2Part4Game>(c, g, p);
        case 5:
            return std::make_shared<Episode2Part5Game>(c, g, p);
        case 6:
            return std::make_shared<Episode2Part6Game>(c, g, p);
        case 7:
            return std::make_shared<Episode2Part7Game>(c, g, p);
        case 8:
            return std::make_shared<Episode2Part8Game>(c, g, p);
        case 9:
            return std::make_shared<Episode2Part9Game>(c, g, p);
        default:
            return std::make_shared<Episode2Part1Game>(c, g, p);
    }
}

/*
 * Builds the missions of episodes 3 to 10 from one table row per episode instead of separate code.
 * A mission's constructor picks its row and fixes the speed for its part; the hooks called later
 * by the base flow turn the row into enemy lists, a boss message and nests. Arrays in a row are
 * indexed by EpisodeKind, and templateOf turns that index into the object to copy. Templates are
 * looked up when a hook runs, not when the table is built, so the resource manager must be in
 * place by then.
 */
#include "scenarios/GeneratedEpisodes.h"

#include "enemies/EnemyHubController.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"

namespace {

using progress::GameLevel;
// Sizes the per-kind arrays and bounds the loops over them, so COUNT has to stay the last
// enumerator.
constexpr size_t KINDS = static_cast<size_t>(EpisodeKind::COUNT);

// Gives null while there is no resource manager. The switch has no default, which lets a compiler
// warn when a new kind is not handled.
engine::GameObject* templateOf(size_t kind) {
    const LevelResourceManager* r = LevelResourceManager::Instance;
    if (r == nullptr) return nullptr;
    switch (static_cast<EpisodeKind>(kind)) {
        case EpisodeKind::SPIDER_SMALL:
            return r->spiderSmall;
        case EpisodeKind::SPIDER_MEDIUM:
            return r->spiderMedium;
        case EpisodeKind::SPIDER_LARGE:
            return r->spiderLarge;
        case EpisodeKind::SPIDER_X_LARGE:
            return r->spiderXLarge;
        case EpisodeKind::SPIDER_SHOT_BIRTH_MUTANT:
            return r->spiderShotBirthMutant;
        case EpisodeKind::SPIDER_DIVIDED_MUTANT:
            return r->spiderDividedMutant;
        case EpisodeKind::COUNT:
            break;
    }
    return nullptr;
}

float episode3Speed(int part) {
    // The division is between integers and drops the remainder, so speed rises in steps: parts 1
    // and 2 give 3.5, parts 3 to 5 give 4, parts 6 to 8 give 4.5 and part 9 gives 5.
    return static_cast<float>(part / 3) * 0.5f + 3.5f;
}
// The part is unnamed because the speed is the same throughout the episode; the parameter stays so
// that the function fits the same table column as episode3Speed.
float speed5(int) {
    return 5.0f;
}
float speed6(int) {
    return 6.0f;
}
float speed7(int) {
    return 7.0f;
}
float speed8(int) {
    return 8.0f;
}

// A view of a string literal, which lives as long as the program, so rows can share it without
// copying.
constexpr std::string_view ALL_POWER_TWO_NESTS =
    "They are attacking with all their power!!!\nAnd there are two nest in the region. You should "
    "destroy them also...\nGet ready...\n";
// Selects the kinds a nest may breed, in the column order given below: the four plain spiders and
// neither mutant.
constexpr std::array<bool, KINDS> FOUR_SPIDERS{true, true, true, true, false, false};

// Counts, left to right: small, medium, large and extra-large spiders, then the shot-birth and
// the divided mutants.
const GeneratedEpisodeTable EPISODES[] = {
    {GameLevel::EPISODE3,
     episode3Speed,
     {{{4, 30}, {2, 10}, {}, {}, {}, {}}},
     {20, 10, 5, 0, 0, 0},
     1,
     {true, true, false, false, false, false},
     "They are preparing for one last powerful attack!!!\nWe have also found a spider nest in the "
     "region. You should destroy it also...\nGet ready...\n"},
    {GameLevel::EPISODE4,
     speed5,
     {{{4, 40}, {2, 20}, {2, 20}, {}, {}, {}}},
     {20, 10, 10, 5, 0, 0},
     1,
     {true, true, true, false, false, false},
     "They are preparing for their last attack with all the remnants!!!\nThere is also a nest "
     "creating spiders.\nGet ready...\n"},
    {GameLevel::EPISODE5,
     speed6,
     {{{4, 40}, {2, 20}, {2, 20}, {2, 20}, {}, {}}},
     {20, 20, 10, 10, 0, 0},
     2,
     FOUR_SPIDERS,
     "They are attacking with all their power!!!\nAnd there are two nests in the region. You "
     "should destroy it also...\nGet ready...\n"},
    {GameLevel::EPISODE6,
     speed6,
     {{{4, 40}, {3, 30}, {3, 30}, {2, 20}, {}, {}}},
     {20, 20, 10, 10, 5, 0},
     2,
     FOUR_SPIDERS,
     "There are different type of mutant spiders here!!!\nThey give birth of new spiders with "
     "each shot hit.\nBe careful and get ready...\n"},
    {GameLevel::EPISODE7,
     speed7,
     {{{3, 30}, {3, 30}, {2, 20}, {2, 20}, {1, 10}, {}}},
     {20, 20, 20, 20, 10, 0},
     2,
     FOUR_SPIDERS,
     ALL_POWER_TWO_NESTS},
    {GameLevel::EPISODE8,
     speed7,
     {{{2, 20}, {2, 20}, {2, 20}, {2, 20}, {2, 20}, {}}},
     {20, 20, 10, 10, 10, 5},
     2,
     FOUR_SPIDERS,
     "There are different type of mutant spiders here!!!\nThey reborn after death...\nBe careful "
     "and get ready...\n"},
    {GameLevel::EPISODE9,
     speed7,
     {{{1, 10}, {1, 10}, {1, 10}, {2, 20}, {2, 20}, {2, 20}}},
     {10, 10, 10, 20, 20, 20},
     2,
     FOUR_SPIDERS,
     ALL_POWER_TWO_NESTS},
    {GameLevel::EPISODE10,
     speed8,
     {{{1, 10}, {1, 10}, {1, 10}, {1, 10}, {3, 30}, {3, 30}}},
     {10, 10, 10, 10, 30, 30},
     2,
     {false, false, false, false, true, true},
     ALL_POWER_TWO_NESTS},
};

// Returns a reference into the static array, which stays valid for as long as any mission uses it.
// A level without a row gets the first one, episode 3's, so there is always something to refer to.
const GeneratedEpisodeTable& tableOf(GameLevel level) {
    for (const GeneratedEpisodeTable& t : EPISODES)
        if (t.level == level) return t;
    return EPISODES[0];
}

}  // namespace

// The level handed to the base comes from the row, so the mission's level and its numbers cannot
// disagree.
GeneratedEpisodeGame::GeneratedEpisodeGame(ScenarioHost* host, engine::GameObject* playfield,
                                           engine::GameObject* survivor, int part,
                                           const GeneratedEpisodeTable& table)
    : EpisodeWithEnemyBase(host, playfield, survivor, table.level, part), table_(table) {
    nextEnemyTime = 1.0f;
    // Worked out once for this part; the base then applies it to the enemies of both the wave and
    // the boss step.
    extraEnemySpeed = table.extraEnemySpeed(part);
}

// Called by the base after the greeting. The list follows the order of EpisodeKind, leaving out
// kinds the episode does not use.
EnemyInformationList GeneratedEpisodeGame::getEnemyInformationForLevel() {
    EnemyInformationList list;
    for (size_t kind = 0; kind < KINDS; ++kind) {
        const GeneratedEpisodeTable::Linear count = table_.enemies[kind];
        // A kind is unused only when both numbers are zero; a growth with no base, or a base with
        // no growth, still makes an entry.
        if (count.perPart == 0 && count.base == 0) continue;
        // The count grows in a straight line with the part: perPart 4 and base 30 give 34 enemies
        // in part 1 and 62 in part 8.
        list.push_back(std::make_shared<EnemyInformation>(count.perPart * levelPart + count.base,
                                                          templateOf(kind)));
    }
    return list;
}

std::string GeneratedEpisodeGame::getMessageBeforeBossStep() {
    // Copies the view into a string of its own, as the hook returns by value. An empty text would
    // make the base skip the popup.
    return std::string(table_.messageBeforeBossStep);
}

// Unlike the wave's counts, these are used as they stand and do not depend on the part, since the
// base reaches the boss step only on the last one.
EnemyInformationList GeneratedEpisodeGame::getEnemyInformationForLevelBossStep() {
    EnemyInformationList list;
    for (size_t kind = 0; kind < KINDS; ++kind) {
        if (table_.bossStep[kind] > 0)
            list.push_back(
                std::make_shared<EnemyInformation>(table_.bossStep[kind], templateOf(kind)));
    }
    return list;
}

// Makes the nests on each call, so it is meant to be called once per boss step. The base adds the
// result to enemyList, and the mission is not complete until they are dead as well.
std::vector<std::shared_ptr<const Enemy>> GeneratedEpisodeGame::getExtraCreatedEnemies() {
    // All nests of a mission are given the same breeds, so the list is built once before the loop.
    std::vector<engine::GameObject*> breeds;
    for (size_t kind = 0; kind < KINDS; ++kind)
        if (table_.nestKinds[kind]) breeds.push_back(templateOf(kind));
    std::vector<std::shared_ptr<const Enemy>> nests;
    for (int n = 0; n < table_.nests; ++n) {
        // A nest that could not be made is left out, and the mission goes on with fewer.
        if (auto nest = enemyCreator->createNest(breeds)) nests.push_back(std::move(nest));
    }
    return nests;
}

// This constructor and the seven after it only choose a row; the behaviour comes from
// GeneratedEpisodeGame.
Episode3Game::Episode3Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE3)) {}
Episode4Game::Episode4Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE4)) {}
Episode5Game::Episode5Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE5)) {}
Episode6Game::Episode6Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE6)) {}
Episode7Game::Episode7Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE7)) {}
Episode8Game::Episode8Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE8)) {}
Episode9Game::Episode9Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p, int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE9)) {}
Episode10Game::Episode10Game(ScenarioHost* c, engine::GameObject* g, engine::GameObject* p,
                             int part)
    : GeneratedEpisodeGame(c, g, p, part, tableOf(GameLevel::EPISODE10)) {}

// Picks the class by level and passes the part on unchecked. make_shared matters here: the base's
// continuations rely on weak_from_this, which works only for an object owned by a shared_ptr.
std::shared_ptr<EpisodeWithEnemyBase> makeGeneratedEpisodeMission(GameLevel level, int part,
                                                                  ScenarioHost* c,
                                                                  engine::GameObject* g,
                                                                  engine::GameObject* p) {
    switch (level) {
        case GameLevel::EPISODE3:
            return std::make_shared<Episode3Game>(c, g, p, part);
        case GameLevel::EPISODE4:
            return std::make_shared<Episode4Game>(c, g, p, part);
        case GameLevel::EPISODE5:
            return std::make_shared<Episode5Game>(c, g, p, part);
        case GameLevel::EPISODE6:
            return std::make_shared<Episode6Game>(c, g, p, part);
        case GameLevel::EPISODE7:
            return std::make_shared<Episode7Game>(c, g, p, part);
        case GameLevel::EPISODE8:
            return std::make_shared<Episode8Game>(c, g, p, part);
        case GameLevel::EPISODE9:
            return std::make_shared<Episode9Game>(c, g, p, part);
        case GameLevel::EPISODE10:
            return std::make_shared<Episode10Game>(c, g, p, part);
        // Levels outside episodes 3 to 10 have no generated mission, so a caller has to be ready
        // for null.
        default:
            return nullptr;
    }
}

// Whole survival games through the real scene, started from the main menu: a survivor who stands
// still, and one who shoots at what comes nearest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "app/GameController.h"
#include "collectables/CollectableAnimation.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "enemies/PlayerSlotController.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerShoot.h"
#include "player/TouchController.h"
#include "progress/GameData.h"
#include "scenarios/LevelResourceManager.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Each test gets its own fixture and so its own world. Members are destroyed in reverse order, so
// pickups lets go of its objects before g tears down the world they came from.
class SurvivalPlaythrough : public ::testing::Test {
  protected:
    static constexpr float SURVIVOR_ROOM = 0.5f;  // radius of the survivor's obstacle

    // Searches the hierarchy afresh on each call. The raw pointers are good only until a frame
    // removes their object; a caller that keeps one across frames takes engine::sharedFrom first.
    template <class T>
    std::vector<T*> onPlayfield() const {
        std::vector<T*> found;
        g.game.playfield->getComponentsInChildren(found);
        return found;
    }
    // Heading from the survivor, in eighths of a turn.
    int sectorOf(const engine::Vector3& position) const {
        // Heading 0 points along +z and grows towards +x. atan2 gives -180 to 180 degrees; adding
        // 360 keeps the value positive, so the cast rounds down for each heading. An enemy due +x
        // has 90 + 360 = 450, 450 / 45 = 10, sector 2; one due -x has 270, sector 6.
        const engine::Vector3 d = position - g.game.player->transform().position();
        const float heading = std::atan2(d.x, d.z) * engine::RAD2DEG + 360.0f;
        return static_cast<int>(heading / 45.0f) % 8;
    }

    // Notes every pickup on the playfield that was not there before.
    void notePickups() {
        for (CollectableAnimation* pickup : onPlayfield<CollectableAnimation>()) {
            if (std::none_of(pickups.begin(), pickups.end(),
                             [&](const auto& seen) { return seen.get() == pickup; })) {
                pickups.push_back(engine::sharedFrom(pickup));
            }
        }
    }

    GameController& controller() const { return *g.game.gameController; }
    PlayerController& survivor() const { return *g.game.survivor.controller; }

    GameWorld g;
    std::vector<std::shared_ptr<CollectableAnimation>> pickups;  // every pickup seen
};

TEST_F(SurvivalPlaythrough, AStandingSurvivorIsAttackedFromSeveralSidesAndTheGameEndsAfterDeath) {
    // Tough enough to live until the spiders of the outer nests arrive.
    g.game.survivor.health->startingHealth = 600;
    g.click("MenuScene/MainMenu/Survival");
    EXPECT_EQ(onPlayfield<EnemyHubController>().size(), 5u) << "four outer nests and one added";
    std::set<int> attackedFrom;
    // Negative means still alive, which also keeps the loop below running.
    double deathTime = -1.0;
    // At 60 frames a second this allows 180 s of game time, and stops on the frame of the death.
    for (int frame = 0; frame < 180 * 60 && deathTime < 0.0; ++frame) {
        g.frames(1);
        for (const EnemyController* enemy : onPlayfield<EnemyController>()) {
            // Sampled after every frame, so that a short attack is not missed. The set counts a
            // sector once however many enemies bite from it.
            if (enemy->isAlive && enemy->anim->isInState("attack")) {
                attackedFrom.insert(sectorOf(enemy->transform().position()));
            }
        }
        // Read after the frame in which the death happened, so it can lie a frame off the game's
        // own clock; the comparison with gameFinishTime allows two.
        if (!survivor().isAlive) deathTime = g.world.time();
    }
    ASSERT_GT(deathTime, 0.0) << "the bites kill the survivor";
    EXPECT_GE(attackedFrom.size(), 3u) << "the crowd spreads around the survivor";
    EXPECT_EQ(controller().numOfKills, 0);

    // The crowd stands around the survivor, not on it, and not on each other.
    const engine::Vector3 centre = g.game.player->transform().position();
    // The crowd is measured on the frame of the death, before another frame lets it react. No
    // frame runs during the loops, so the raw pointers hold.
    const std::vector<EnemyController*> crowd = onPlayfield<EnemyController>();
    float closestToSurvivor = 1000.0f, closestPair = 1000.0f;
    for (size_t i = 0; i < crowd.size(); ++i) {
        const engine::Vector3 a = crowd[i]->transform().position();
        // The distance at which the two circles just touch. Dividing by it makes 1.0 mean touching
        // for every size: with an agent radius of 0.5 the room is 1.0, and an enemy 1.2 away
        // scores 1.2.
        const float room = crowd[i]->agent->radius() + SURVIVOR_ROOM;
        closestToSurvivor = std::min(closestToSurvivor, engine::distance(a, centre) / room);
        // Starting after i visits each pair once and never compares an enemy with itself, which
        // would give distance 0.
        for (size_t j = i + 1; j < crowd.size(); ++j) {
            const float pair = crowd[i]->agent->radius() + crowd[j]->agent->radius();
            closestPair =
                std::min(closestPair, engine::distance(a, crowd[j]->transform().position()) / pair);
        }
    }
    EXPECT_GE(closestToSurvivor, 1.0f);
    EXPECT_GE(closestPair, 0.9f) << "the crowd's collisions leave at most a small overlap";

    // The enemies learn of the death in this frame; only then are they expected to be stopped.
    g.frames(1);
    for (const EnemyController* enemy : onPlayfield<EnemyController>()) {
        EXPECT_EQ(enemy->gameObject().name(), "spiderSmall") << "a new profile's only kind";
        EXPECT_TRUE(enemy->gameOver);
        EXPECT_TRUE(enemy->anim->isInState("stopped"));
    }
    const size_t bred = onPlayfield<EnemyController>().size();
    // With the frame above, this checks the panel about 5.8 s after the death and again at about
    // 6.2 s, which brackets the 6 s delay from both sides.
    g.seconds(5.8);
    EXPECT_FALSE(g.object("Overlay/MiniGamePanel/GameOverPanel")->activeInHierarchy());
    g.seconds(0.4);
    EXPECT_TRUE(g.object("Overlay/MiniGamePanel/GameOverPanel")->activeInHierarchy());
    EXPECT_NEAR(controller().gameFinishTime - deathTime, 6.0, 2 * GameWorld::FRAME);
    g.seconds(10.0);
    EXPECT_EQ(onPlayfield<EnemyController>().size(), bred) << "the nests breed no more";
}

TEST_F(SurvivalPlaythrough, EveryGameStartsWithEmptyAttackSlots) {
    // Taken once for both games, so the player and this component must outlive the return to the
    // menu.
    const PlayerSlotController& ring = *g.game.player->getComponent<PlayerSlotController>();
    const auto held = [&] {
        int total = 0;
        for (const int count : ring.slot)
            total += count;
        return total;
    };
    g.game.survivor.health->startingHealth = 100000;
    // The second round is the one that would see slots left over from the first.
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        g.click("MenuScene/MainMenu/Survival");
        EXPECT_EQ(ring.slot, (std::array<int, PlayerSlotController::SLOT_COUNT>{}));
        g.seconds(30.0);
        // Without held slots at this point, the count of zero after leaving would prove nothing.
        ASSERT_GT(held(), 0) << "the crowd holds slots when the game is left";
        g.click("GameScene/Display/TopBar/Pause");
        g.click("MenuScene/PauseMenu/ReturnMainMenu");
        g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes");
        // Gives the clearing of the playfield a frame to finish before the slots are counted.
        g.frames(1);
        EXPECT_EQ(held(), 0) << "the cleared playfield gave every slot back";
    }
}

// The crowd presses in around the survivor; no enemy may stand still out on the ring of the
// slots' outer points (15 from the survivor) or beyond it.
TEST_F(SurvivalPlaythrough, NoEnemyStaysParkedOnTheOuterRingOfAStandingSurvivor) {
    g.game.survivor.health->startingHealth = 100000000;
    g.click("MenuScene/MainMenu/Survival");
    g.seconds(88.0);
    // Shared pointers, because an enemy may be removed during the next two seconds and is still
    // asked isDestroyed afterwards.
    std::vector<std::pair<std::shared_ptr<EnemyController>, engine::Vector3>> before;
    for (EnemyController* enemy : onPlayfield<EnemyController>())
        before.emplace_back(engine::sharedFrom(enemy), enemy->transform().position());
    g.seconds(2.0);
    const engine::Vector3 centre = g.game.player->transform().position();
    int parked = 0;
    for (const auto& [enemy, then] : before) {
        if (enemy->isDestroyed() || !enemy->isAlive) continue;
        const engine::Vector3 now = enemy->transform().position();
        // Only the two end points are compared, so this is net movement: less than 0.1 units in 2
        // s. An enemy that moved 0.05 and stands 15.2 away counts as parked; at 14 away it does
        // not.
        const bool still = engine::distance(now, then) < 0.1f;
        parked +=
            still && engine::distance(now, centre) >= PlayerSlotController::secondLevelSlotDistance;
    }
    EXPECT_GT(before.size(), 100u) << "a crowd has gathered";
    EXPECT_EQ(parked, 0) << "enemies standing still for 2 s far from the survivor";
}

TEST_F(SurvivalPlaythrough, AShootingSurvivorKillsEnemiesAndANest) {
    g.click("MenuScene/MainMenu/Survival");
    PlayerShoot& shoot = *g.game.survivor.shoot;
    TouchController& aim = *g.game.survivor.aimJoystick;
    shoot.setInfiniteAmmo(true);
    // The stick counts as held from here to EndDrag; in between, the loop writes movementVector
    // itself instead of moving a finger.
    aim.BeginDrag();
    // The nest added inside the game area is the fifth.
    const std::vector<EnemyHubController*> nests = onPlayfield<EnemyHubController>();
    ASSERT_EQ(nests.size(), 5u);
    // Kept alive past its removal, so that isAlive and isDestroyed can still be read at the end.
    const auto inner = engine::sharedFrom(nests.back());
    std::vector<std::shared_ptr<EnemyController>> killed;

    const size_t enough = 4;
    for (int frame = 0;
         frame < 90 * 60 && survivor().isAlive && (inner->isAlive || killed.size() < enough);
         ++frame) {
        // Aim at the nearest enemy within 10 units, else at the inner nest; once it is down, at
        // the nearest enemy.
        const engine::Vector3 here = g.game.player->transform().position();
        engine::Vector3 target = inner->transform().position();
        // The starting value doubles as the range limit. While the nest lives, an enemy 12 away is
        // ignored and one 7 away takes the aim until one at 5 beats it. With no candidate, the
        // target stays the nest's position.
        float nearest = inner->isAlive ? 10.0f : 1000.0f;
        for (EnemyController* enemy : onPlayfield<EnemyController>()) {
            if (!enemy->isAlive) continue;
            const float d = engine::distance(enemy->transform().position(), here);
            if (d < nearest) {
                nearest = d;
                target = enemy->transform().position();
            }
        }
        // The ground's x and z become the stick's x and y, and height is dropped. A target exactly
        // at the survivor gives a zero vector instead of a division by zero.
        const engine::Vector3 direction = engine::normalizedOrZero(target - here);
        aim.movementVector = {direction.x, direction.z};
        g.frames(1);
        notePickups();
        for (EnemyController* enemy : onPlayfield<EnemyController>()) {
            // A dead enemy stays on the playfield for a while, so it turns up in many frames and
            // must be added once. Holding it also keeps its address from being reused by a new
            // enemy, which this comparison would take for an old one.
            if (enemy->dieHappened &&
                killed.end() == std::find_if(killed.begin(), killed.end(),
                                             [&](const auto& k) { return k.get() == enemy; })) {
                killed.push_back(engine::sharedFrom(enemy));
            }
        }
    }
    ASSERT_FALSE(inner->isAlive) << "the nest was shot down";
    EXPECT_GE(killed.size(), enough);
    // The nest counts as a kill too, hence the one extra.
    EXPECT_EQ(controller().numOfKills, static_cast<int>(killed.size()) + 1);
    int score = 1157;
    for (const auto& enemy : killed)
        score += enemy->killScore;
    EXPECT_EQ(controller().score, score);
    EXPECT_GT(controller().numOfHits, 15);
    EXPECT_GE(controller().numOfShots, controller().numOfHits);

    // Each death ends in its drop and removal: the enemies after waitSecondsAfterDie, the nest
    // once sunk.
    aim.EndDrag();
    g.seconds(4.0);
    EXPECT_TRUE(inner->isDestroyed());
    for (const auto& enemy : killed)
        EXPECT_TRUE(enemy->isDestroyed());
}

TEST_F(SurvivalPlaythrough, EveryNestBreedsTheKindsOfTheCampaignPositionWeightedByLevel) {
    // Set before the click, since the nests' templates depend on the level reached when the game
    // starts.
    progress::GameData::loadedGame->achievements->level = progress::GameLevel::EPISODE3;
    g.click("MenuScene/MainMenu/Survival");
    const LevelResourceManager& r = *g.game.resources;
    // Levels 1, 3, 2, 1, 3, 2, 4, 4: top level 4.
    std::vector<engine::GameObject*> expected;
    // Copies are the top level + 1 - the kind's level: level 1 gives 4, level 2 gives 3, level 3
    // gives 2 and level 4 gives 1. That makes 20 entries, 4 of them spiderSmall.
    for (const auto& [kind, copies] : {std::pair{r.spiderSmall, 4},
                                       {r.spiderLarge, 2},
                                       {r.spiderMedium, 3},
                                       {r.monsterSmall, 4},
                                       {r.monsterLarge, 2},
                                       {r.monsterMedium, 3},
                                       {r.spiderXLarge, 1},
                                       {r.monsterXLarge, 1}}) {
        expected.insert(expected.end(), static_cast<size_t>(copies), kind);
    }
    const std::vector<EnemyHubController*> nests = onPlayfield<EnemyHubController>();
    ASSERT_EQ(nests.size(), 5u);
    // The comparison covers order as well as counts, so the list above must keep the order in
    // which the kinds are introduced.
    for (const EnemyHubController* nest : nests)
        EXPECT_EQ(nest->enemyTemplates, expected);
}

}  // namespace

// A survival game end to end: kills drop coins, a crystal and an ammo box, the survivor walks
// over them, and what it collected reaches the profile when the game ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/GameController.h"
#include "collectables/AmmoController.h"
#include "collectables/CoinController.h"
#include "collectables/CollectableAnimation.h"
#include "collectables/CollectableDecider.h"
#include "collectables/CrystalController.h"
#include "enemies/EnemyController.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "support/GameWorld.h"

namespace {

// Plays one survival game from the menu click to the survivor's death and follows what was
// collected into the profile. killOne waits for an enemy within reach, fixes the ratios, kills it
// and returns the pickups that are new since then; walkOver moves the survivor onto them. Time
// passes only through runUntil, which refills the survivor's health before each frame until
// survivorMayDie is set, so waiting for an enemy cannot end the game early. The pickups are held
// by shared pointers, so they can still be examined once they have left the playfield.
class SurvivalDrops : public ::testing::Test {
  protected:
    testing_support::GameWorld g;
    GameController* controller = g.game.gameController;
    PlayerHealth* health = g.game.player->getComponent<PlayerHealth>();
    bool survivorMayDie = false;

    // Frames until `done` holds, at most `limit` seconds; the survivor outlives the bites
    // until the test lets it die.
    bool runUntil(const std::function<bool()>& done, double limit) {
        // Adds up frame lengths instead of reading the world's clock, and tests the condition
        // before each frame.
        for (double t = 0.0; t < limit && !done(); t += testing_support::GameWorld::FRAME) {
            if (!survivorMayDie) health->initializeHealth();
            g.frames(1);
        }
        return done();
    }
    void run(double seconds) {
        // The condition never holds, so this runs the full time, with the same refilling of
        // health.
        runUntil([] { return false; }, seconds);
    }

    // A live enemy inside the game area, where the survivor can walk to its drop.
    EnemyController* enemyInTheArea() const {
        std::vector<EnemyController*> enemies;
        g.game.playfield->getComponentsInChildren(enemies);
        for (EnemyController* enemy : enemies) {
            const engine::Vector3 at = enemy->transform().position();
            // Both conditions matter: an enemy that is already dead would yield no new drop, and
            // one outside these limits would drop where the survivor is not meant to walk.
            if (enemy->isAlive && at.x > 56.0f && at.x < 108.0f && at.z > -28.0f && at.z < 28.0f) {
                return enemy;
            }
        }
        // Null means none is there yet; killOne keeps running frames and asks again.
        return nullptr;
    }
    std::vector<std::shared_ptr<engine::GameObject>> pickups() const {
        std::vector<CollectableAnimation*> found;
        g.game.playfield->getComponentsInChildren(found);
        std::vector<std::shared_ptr<engine::GameObject>> held;
        for (CollectableAnimation* pickup : found) {
            // Leaves out pickups that are already on their way out, since they can no longer be
            // collected.
            if (!pickup->collected) held.push_back(pickup->gameObject().shared_from_this());
        }
        return held;
    }
    // Kills an enemy in the area under the given chances and answers its drop.
    std::vector<std::shared_ptr<engine::GameObject>> killOne(float crystal, float ak47) {
        EnemyController* enemy = nullptr;
        // The condition also stores the enemy it finds. EXPECT is used because ASSERT needs a
        // function that returns nothing, hence the separate null check below.
        EXPECT_TRUE(runUntil([&] { return (enemy = enemyInTheArea()) != nullptr; }, 60.0))
            << "no enemy came into the game area";
        if (enemy == nullptr) return {};
        // Holding the old pickups also keeps their addresses in use, so a new pickup cannot be
        // mistaken for one of them when pointers are compared below.
        const auto before = pickups();
        // Set only now, right before the kill, because a drop during the wait could have changed
        // the ratios.
        CollectableDecider::crystalRatio = crystal;
        CollectableDecider::pistolRatio = 0.0f;
        CollectableDecider::ak47Ratio = ak47;
        CollectableDecider::uziRatio = 0.0f;
        // More damage than the enemy has health, so a single hit kills it.
        enemy->takeHit(enemy->health + 1000);
        std::vector<std::shared_ptr<engine::GameObject>> dropped;
        runUntil(
            [&] {
                // The condition runs once a frame and again at the end, so the list is rebuilt
                // each time to avoid duplicates.
                dropped.clear();
                for (const auto& pickup : pickups()) {
                    if (std::find(before.begin(), before.end(), pickup) == before.end()) {
                        dropped.push_back(pickup);
                    }
                }
                return !dropped.empty();
            },
            8.0);
        EXPECT_FALSE(dropped.empty()) << "the kill dropped nothing";
        return dropped;
    }
    // The survivor walks over each of `drop`.
    void walkOver(const std::vector<std::shared_ptr<engine::GameObject>>& drop) {
        for (const auto& pickup : drop) {
            engine::Vector3 at = pickup->transform().position();
            at.y = 0.0f;
            g.game.player->transform().setPosition(at);
            run(0.1);
            EXPECT_TRUE(pickup->getComponent<CollectableAnimation>()->collected);
        }
    }
};

}  // namespace

TEST_F(SurvivalDrops, KillsDropPickupsTheSurvivorCollectsAndTheProfileKeeps) {
    progress::GameData& profile = *progress::GameData::loadedGame;
    // A weapon the profile does not own is never a chance drop, so the last kill could not give an
    // AK47 box without this.
    profile.weapons->addWeapon(progress::WeaponType::AK47);
    g.click("MenuScene/MainMenu/Survival");
    const int gold = profile.numOfGold;
    const int crystals = profile.numOfCrystal;
    engine::Random any(1);
    // Uses up the run's one draw of the weapon ratios with a spare generator; otherwise the first
    // chance could make that draw and overwrite what killOne has set.
    CollectableDecider::initialize(any);

    const auto coins = killOne(0.0f, 0.0f);
    ASSERT_FALSE(coins.empty());
    for (const auto& coin : coins)
        EXPECT_NE(coin->getComponent<CoinController>(), nullptr);
    walkOver(coins);
    EXPECT_EQ(controller->numOfGold, static_cast<int>(coins.size()));

    const auto crystal = killOne(1000.0f, 0.0f);
    ASSERT_EQ(crystal.size(), 1u);
    EXPECT_NE(crystal[0]->getComponent<CrystalController>(), nullptr);
    walkOver(crystal);
    EXPECT_EQ(controller->numOfCrystal, 1);

    // The survivor still holds the pistol, so the AK47 is neither in hand nor on the field and its
    // certain chance can win.
    const auto box = killOne(0.0f, 1000.0f);
    ASSERT_EQ(box.size(), 1u);
    ASSERT_NE(box[0]->getComponent<AmmoController>(), nullptr);
    EXPECT_EQ(box[0]->getComponent<AmmoController>()->getWeaponType(), progress::WeaponType::AK47);
    walkOver(box);
    EXPECT_EQ(controller->getActiveWeaponType(), progress::WeaponType::AK47);

    // Must come before the hit is played out: otherwise the next frame would begin by refilling
    // the health.
    survivorMayDie = true;
    health->hitPlayer(health->currentHealth + 1000);
    // Leaves time for the death to end the game, after which the counters have been added to the
    // profile.
    run(6.5);
    EXPECT_EQ(profile.numOfGold, gold + static_cast<int>(coins.size()));
    EXPECT_EQ(profile.numOfCrystal, crystals + 1);
}

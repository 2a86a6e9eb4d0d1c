// The bite: its damage lands 0.27 s after it starts, full when completed in time, else half.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/EnemyHit.h"
#include "enemies/EnemyTestWorld.h"

namespace {

class Bite : public ::testing::Test {
  protected:
    // The biter has no enemy controller or animation, so nothing but the test starts or completes
    // its bites. The world owns it, and the pointer is good only until it is destroyed.
    EnemyHit* makeBiter(int hitPoint) {
        engine::GameObject* biter = game.world.createObject("biter", game.playfield);
        auto* bite = biter->addComponent<EnemyHit>();
        bite->spiderHitPoint = hitPoint;
        return bite;
    }
    // Counts from full health, so each new measurement needs initializeHealth() first.
    int damageTaken() const {
        return game.survivorHealth->startingHealth - game.survivorHealth->currentHealth;
    }

    EnemyTestWorld game;
};

TEST_F(Bite, FullWhenCompletedWithinTheBiteElseHalf) {
    struct Case {
        const char* what;
        int hitPoint;
        double completeAfter;  // seconds after the bite's start; negative: never
        int damage;
    };
    // Halves are whole numbers rounded down: 21 / 2 = 10 and 1 / 2 = 0.
    const Case cases[] = {
        {"never completed, odd damage rounds down", 21, -1.0, 10},
        {"completed at once", 20, 0.0, 20},
        {"completed during the bite", 21, 0.2, 21},
        {"completed after the damage landed", 21, 0.35, 10},
        {"never completed, 1 rounds to nothing", 1, -1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.survivorHealth->initializeHealth();
        EnemyHit* bite = makeBiter(c.hitPoint);
        bite->hitPlayer();
        EXPECT_TRUE(bite->isHitting);
        if (c.completeAfter >= 0.0) {
            // A wait of 0 steps no frame, so the bite is completed in the instant it starts.
            game.run(c.completeAfter);
            bite->completeHit();
        }
        // Each case ends about 0.5 s after its start: 0.35 is followed by 0.15. The max() keeps
        // the -1 of "never" from lengthening the wait to 1.5 s.
        game.run(0.5 - std::max(c.completeAfter, 0.0));
        EXPECT_EQ(damageTaken(), c.damage);
        EXPECT_FALSE(bite->isHitting);
        game.world.destroy(&bite->gameObject());
    }
}

TEST_F(Bite, LandsAfterTheBiteWhateverHappensUnlessTheBiterIsRemoved) {
    EnemyHit* bite = makeBiter(20);
    bite->hitPlayer();
    // 15 frames reach 0.25 s and the next 3 reach 0.3 s, on either side of the 0.27 s.
    game.run(0.25);
    EXPECT_EQ(damageTaken(), 0);
    game.run(0.04);
    EXPECT_EQ(damageTaken(), 10);

    game.survivorHealth->initializeHealth();
    EnemyHit* removed = makeBiter(20);
    removed->hitPlayer();
    game.run(0.1);
    game.world.destroy(&removed->gameObject());
    game.run(0.5);
    EXPECT_EQ(damageTaken(), 0);
}

TEST_F(Bite, TheAttackAnimationBitesAStandingSurvivorAtFullStrength) {
    const auto enemy = game.spawn(game.resources->spiderSmall,
                                  game.survivorPosition() + engine::Vector3{0, 0, -8});
    game.run(6.0);
    EXPECT_TRUE(enemy->anim->isInState("attack"));
    const int hitPoint = enemy->gameObject().getComponent<EnemyHit>()->spiderHitPoint;
    // Needed first, since 0 would also pass the remainder check. With 20 points a single half bite
    // would leave 10 over.
    ASSERT_GT(damageTaken(), 0);
    EXPECT_EQ(damageTaken() % hitPoint, 0) << "every bite of a kept attack is completed";
}

}  // namespace

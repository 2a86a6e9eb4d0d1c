// Nests: breeding from the first enemy's delay at their rates, shots, the sinking destruction
// and the answer that counts a nest dead only with its brood.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemyTestWorld.h"

namespace {

using engine::Vector3;

// A bred enemy with offspring of its own, as a splitting mutant: its body goes waitSecondsAfterDie
// after its death while its children live on.
class EnemyWithOffspring : public engine::ComponentT<EnemyWithOffspring, EnemyController> {
  public:
    // Switched by hand, so the test decides when the offspring die, apart from this enemy's own
    // life.
    bool offspringAlive = true;
    bool isAllRelatedEnemiesDead() const override { return !isAlive && !offspringAlive; }
};

class Nest : public ::testing::Test {
  protected:
    // Far enough away that the bred enemies do not reach the survivor and disturb the timing.
    const Vector3 FAR_FROM_SURVIVOR{40.0f, 0.0f, 40.0f};

    // The shared pointer keeps the nest readable after its object is removed, which several tests
    // depend on.
    std::shared_ptr<EnemyHubController> makeNest() {
        return game.creator->createNest(FAR_FROM_SURVIVOR, {game.resources->spiderSmall});
    }
    // Game times (since `start`) at which the nest's brood grew, over `seconds`.
    std::vector<double> breedingTimes(const EnemyHubController& nest, double seconds) {
        std::vector<double> times;
        const double start = game.world.time();
        // Starts from the present brood, so only growth from here on is reported. Growth is
        // noticed after each step, so a time is that of the frame's end, and two births in one
        // frame would give a single entry.
        size_t bred = nest.createdSpiders.size();
        while (game.world.time() < start + seconds) {
            game.world.step(EnemyTestWorld::FRAME_SECONDS);
            if (nest.createdSpiders.size() != bred) {
                bred = nest.createdSpiders.size();
                times.push_back(game.world.time() - start);
            }
        }
        return times;
    }

    EnemyTestWorld game;
};

TEST_F(Nest, BreedsFromItsFirstDelayEveryTwoSecondsOfASpawnedNest) {
    const double frame = EnemyTestWorld::FRAME_SECONDS;
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // Seeded before the nest is made, so that each round gets its own repeatable first delay.
        game.world.random().setSeed(seed);
        const auto nest = makeNest();
        EXPECT_FALSE(nest->immortal);
        EXPECT_EQ(nest->enemyCreationRateMin, 2.0f);
        EXPECT_EQ(nest->enemyCreationRateMax, 2.0f);
        EXPECT_GE(nest->firstEnemyTime, 0.1f);
        EXPECT_LE(nest->firstEnemyTime, 5.0f);
        // Even the longest delay leaves room for three births in 12 s, at about 5, 7 and 9 s.
        const std::vector<double> times = breedingTimes(*nest, 12.0);
        ASSERT_GE(times.size(), 3u);
        EXPECT_GT(times[0], nest->firstEnemyTime);
        // Breeding happens in the first frame past the delay, so it can be late by up to one frame
        // but not early.
        EXPECT_LE(times[0], nest->firstEnemyTime + frame + 1e-9);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_NEAR(times[i] - times[i - 1], 2.0, frame + 1e-9);
        }
        for (const auto& spider : nest->createdSpiders) {
            EXPECT_EQ(spider->gameObject().parent(), game.playfield);
            // The game speed applies to bred enemies too: 0.7 * 3.5 = 2.45.
            EXPECT_NEAR(spider->agent->speed(), 0.7f * 3.5f, 1e-5f);
        }
        game.world.destroy(&nest->gameObject());
    }
}

TEST_F(Nest, BreedsItsKindsWithTheirExtraSpeedAtItsOwnRates) {
    const auto nest = makeNest();
    nest->setEnemyTypes({game.resources->monsterSmall, game.resources->spiderMedium});
    nest->enemyCreationRateMin = 0.5f;
    nest->enemyCreationRateMax = 1.0f;
    nest->extraEnemySpeed = 1.0f;
    // With a first delay of at most 5 s and gaps of at most 1 s plus a frame, the twentieth birth
    // comes by about 24.4 s, so 25 s is enough for any draw.
    const std::vector<double> times = breedingTimes(*nest, 25.0);
    ASSERT_GE(times.size(), 20u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.5 - 1e-9);
        // Only the upper bound allows for a frame, because a birth may wait for the next step but
        // must not come before its time.
        EXPECT_LE(times[i] - times[i - 1], 1.0 + EnemyTestWorld::FRAME_SECONDS + 1e-9);
    }
    int monsters = 0;
    for (const auto& bred : nest->createdSpiders) {
        const bool monster = bred->gameObject().name() == game.resources->monsterSmall->name();
        monsters += monster ? 1 : 0;
        // The extra speed is added before scaling: 0.7 * (3.0 + 1.0) = 2.8 for the monster and 0.7
        // * (3.8 + 1.0) = 3.36 for the spider.
        EXPECT_NEAR(bred->agent->speed(), 0.7f * ((monster ? 3.0f : 3.8f) + 1.0f), 1e-5f);
    }
    // Both kinds must turn up, which shows that the choice is made per birth and not once for the
    // nest.
    EXPECT_GT(monsters, 0);
    EXPECT_LT(monsters, static_cast<int>(nest->createdSpiders.size()));
}

TEST_F(Nest, BreedsNothingWhileTheSurvivorIsDeadOrTheGamePaused) {
    const auto nest = makeNest();
    game.world.setTimeScale(0.0);
    // Frames are counted here because game time stands still at scale 0, and run() would wait for
    // its end forever. 600 frames would be 10 s at normal speed, twice the longest first delay.
    for (int i = 0; i < 600; ++i)
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    EXPECT_TRUE(nest->createdSpiders.empty());
    game.world.setTimeScale(1.0);
    game.survivorMovement->isAlive = false;
    // 8 s also outlasts the longest first delay, so a birth falls due in this time and is held
    // back.
    EXPECT_TRUE(breedingTimes(*nest, 8.0).empty());
    game.survivorMovement->isAlive = true;
    // One second is shorter than the 2 s between births, so a nest that began a new wait at the
    // survivor's return could fail this.
    EXPECT_FALSE(breedingTimes(*nest, 1.0).empty()) << "overdue: breeds at once";
}

TEST_F(Nest, ShotsWearAMortalNestDownAndSinkItAfterScoring) {
    const auto nest = makeNest();
    nest->immortal = true;
    const auto ignored = game.makeShot(50);
    nest->onTriggerEnter(*ignored);
    EXPECT_EQ(nest->health, 300);

    nest->immortal = false;
    const auto other = game.makeShot(50, "Untagged");
    nest->onTriggerEnter(*other);
    EXPECT_EQ(nest->health, 300);
    // Lowered so that one shot of 10 brings the nest to exactly 0, which already kills.
    nest->health = 10;
    const auto killing = game.makeShot(10);
    nest->onTriggerEnter(*killing);
    EXPECT_EQ(nest->health, 0);
    EXPECT_FALSE(nest->isAlive);
    EXPECT_EQ(game.controller->score, 1157);
    EXPECT_EQ(game.controller->numOfKills, 1);
    const auto late = game.makeShot(10);
    nest->onTriggerEnter(*late);

    // It sinks in steps at least 0.03 s apart to its last height of -2 or more, waits there
    // 2 s and is removed.
    const double frame = EnemyTestWorld::FRAME_SECONDS;
    float height = nest->transform().position().y;
    double lastSink = game.world.time();
    std::vector<double> sinkTimes;
    // The time limit ends the loop should the nest not be removed, and the assertion after it then
    // reports that.
    while (!nest->isDestroyed() && game.world.time() < 10.0) {
        game.world.step(frame);
        const float now = nest->transform().position().y;
        // Most frames pass without a sinking step, and only changes of height are recorded. The
        // time of the last one is where the final wait begins.
        if (now == height) continue;
        EXPECT_LT(now, height);
        height = now;
        sinkTimes.push_back(game.world.time());
        lastSink = game.world.time();
    }
    ASSERT_TRUE(nest->isDestroyed());
    ASSERT_GT(sinkTimes.size(), 10u);
    for (size_t i = 1; i < sinkTimes.size(); ++i) {
        EXPECT_GE(sinkTimes[i] - sinkTimes[i - 1], 0.03 - 1e-9);
    }
    // The nest stops before a step that would take it below -2, so it ends a little above that and
    // not exactly on it.
    EXPECT_GE(height, -2.0f);
    EXPECT_LT(height, -1.8f);
    EXPECT_NEAR(nest->transform().position().x, FAR_FROM_SURVIVOR.x, 1e-5f);
    // The wait is the pause after the last step plus the 2 s: at least 2.03 s, and at most two
    // frames more, about 2.063 s.
    EXPECT_GE(game.world.time() - lastSink, 2.0 + 0.03 - 1e-9);
    EXPECT_LE(game.world.time() - lastSink, 2.0 + 0.03 + 2 * frame + 1e-9);

    EXPECT_FALSE(ignored->isDestroyed()) << "an immortal nest lets shots pass";
    EXPECT_FALSE(other->isDestroyed());
    EXPECT_TRUE(killing->isDestroyed());
    EXPECT_FALSE(late->isDestroyed()) << "a dead nest lets shots pass";
    // Neither the late shot nor the removal scores again.
    EXPECT_EQ(game.controller->score, 1157);
    EXPECT_EQ(game.controller->numOfKills, 1);
}

TEST_F(Nest, CountsAsDeadOnlyOnceItsBroodIsDead) {
    const auto barren = makeNest();
    EXPECT_FALSE(barren->isAllRelatedEnemiesDead());
    // 300 is the nest's full health. No frame has been stepped since it was made, so it has no
    // brood, and its own death is enough.
    barren->takeHit(300);
    EXPECT_TRUE(barren->isAllRelatedEnemiesDead()) << "a nest that never bred";

    const auto nest = makeNest();
    // Stops at the very first birth, so the nest dies with a single spider and killing that one
    // settles the answer.
    while (nest->createdSpiders.empty())
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    nest->takeHit(1000);
    const auto spider = nest->createdSpiders.front();
    EXPECT_FALSE(nest->isAllCreatedSpidersKilled());
    EXPECT_FALSE(nest->isAllRelatedEnemiesDead());
    game.run(3.0);
    // The nest's body is gone, yet its answer must still follow the living spider.
    ASSERT_TRUE(nest->isDestroyed());
    EXPECT_FALSE(nest->isAllRelatedEnemiesDead()) << "its spider lives on";
    spider->takeHit(1000);
    // Asked without stepping a frame: the answer depends on the spider being dead, not on its
    // removal.
    EXPECT_TRUE(nest->isAllRelatedEnemiesDead()) << "before the spider's body is removed";
    game.run(3.0);
    EXPECT_TRUE(spider->isDestroyed());
    EXPECT_TRUE(nest->isAllRelatedEnemiesDead());
}

TEST_F(Nest, AsksItsBredEnemiesAlsoOnceTheirObjectsAreGone) {
    engine::GameObject* kind = game.world.createTemplate("splitting");
    kind->addComponent<engine::NavMeshAgent>();
    kind->addComponent<EnemyWithOffspring>();
    const auto nest = makeNest();
    nest->setEnemyTypes({kind});
    while (nest->createdSpiders.empty())
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    nest->takeHit(1000);
    // The cast is valid because the nest breeds only the kind built above, which has this type as
    // its controller.
    const auto bred = std::static_pointer_cast<EnemyWithOffspring>(nest->createdSpiders.front());
    bred->takeHit(1000);
    game.run(3.0);
    ASSERT_TRUE(bred->isDestroyed());
    // Here the bred enemy is dead and removed, so a nest that looked only at its life or its
    // object would answer true. It has to ask the enemy's own override, which the shared pointer
    // in the brood keeps reachable.
    EXPECT_FALSE(nest->isAllRelatedEnemiesDead()) << "the bred enemy's offspring live";
    bred->offspringAlive = false;
    EXPECT_TRUE(nest->isAllRelatedEnemiesDead());
}

}  // namespace

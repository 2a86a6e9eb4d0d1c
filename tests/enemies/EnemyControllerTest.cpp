// Enemy behaviour: where it walks, when it runs or attacks, how it turns, its speed, shot
// contact, the flinch and the single death sequence, and what a hit and a death look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyTestWorld.h"
#include "engine/Log.h"
#include "engine/effects/Effects.h"

namespace {

using engine::Vector3;

class EnemyBehaviour : public ::testing::Test {
  protected:
    // A small spider `distance` due south of the survivor (toward -z), facing +z.
    std::shared_ptr<EnemyController> spiderSouth(float distance) {
        // Measured from where the survivor is now. With the enemy due south, the identity rotation
        // is also its heading toward the survivor, and the turning cases below rely on that.
        const Vector3 survivor = game.survivorPosition();
        return game.spawn(game.resources->spiderSmall, survivor - Vector3{0, 0, distance});
    }
    // Clears the animation triggers so that a step's own triggers can be read.
    static void clearTriggers(EnemyController& enemy) {
        // Triggers stay set until something consumes or resets them, so one left over from
        // spawning would be mistaken for the tested step's own.
        for (const char* trigger : {"run", "attack", "stop", "die"}) {
            enemy.anim->resetTrigger(trigger);
        }
    }

    EnemyTestWorld game;
};

TEST_F(EnemyBehaviour, FollowsItsSlotOrTheSurvivorByDistance) {
    struct Case {
        float distance;
        bool holdsSlot;
        float targetFromSurvivor;  // distance of the agent's destination from the survivor
    };
    // The pairs sit on both sides of the two limits: below 6 the enemy heads straight for the
    // survivor, from 6 it heads for a point 5 away, and from 16 for a point 15 away. The limits
    // themselves belong to the farther band.
    const Case cases[] = {
        {5.99f, false, 0.0f}, {6.0f, true, 5.0f},   {15.99f, true, 5.0f},
        {16.0f, true, 15.0f}, {40.0f, true, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const auto enemy = spiderSouth(c.distance);
        enemy->follow();
        EXPECT_EQ(enemy->attachedSlotIndex != -1, c.holdsSlot);
        // Must hold before destination() is read on the next line.
        ASSERT_TRUE(enemy->agent->hasDestination());
        EXPECT_NEAR(engine::distance(enemy->agent->destination(), game.survivorPosition()),
                    c.targetFromSurvivor, 1e-3f);
        if (c.holdsSlot) {
            // Exactly 1 because the enemy of the case before has already returned its slot.
            EXPECT_EQ(game.slots->slot[static_cast<size_t>(enemy->attachedSlotIndex)], 1);
        }
        game.world.destroy(&enemy->gameObject());  // gives its slot back
        // Destruction takes effect in the step. Without it the old enemy would still hold its slot
        // while the next case counts.
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    }
}

TEST_F(EnemyBehaviour, GoesOnOnceAtRestAtItsSlotPoint) {
    // A tenth inside the stopping distance counts as at rest. It must still be at least 1, since
    // the inner case stands at 5 + arrived and expects to keep its slot, which is lost below 6.
    const float arrived =
        0.9f *
        game.resources->spiderSmall->getComponent<engine::NavMeshAgent>()->stoppingDistance();
    // Lies beyond the stopping distance as long as that is under 5: 0.9 * s + 0.5 is greater than
    // s only then.
    const float short_ = arrived + 0.5f;
    constexpr int SLOT = 3;  // along +x
    struct Case {
        const char* what;
        float fromSurvivor;        // the enemy stands this far out along its slot's line
        float targetFromSurvivor;  // distance of the agent's destination from the survivor
    };
    // Being at rest moves the target one stage inward, from the point at 15 to the one at 5 and
    // then to the survivor, although the distance alone would still choose the farther point.
    const Case cases[] = {
        {"at rest at the outer point: on to the inner one", 15.0f + arrived, 5.0f},
        {"short of the outer point", 15.0f + short_, 15.0f},
        {"at rest at the inner point: on to the survivor", 5.0f + arrived, 0.0f},
        {"short of the inner point", 5.0f + short_, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto enemy = game.spawn(game.resources->spiderSmall,
                                      game.survivorPosition() + Vector3{c.fromSurvivor, 0, 0});
        // The count and the enemy's index are set together, as giving the slot back on destruction
        // lowers this count and would otherwise leave it out of balance for the next case.
        game.slots->slot[SLOT] += 1;  // as if it had taken slot 3 on its way in
        enemy->attachedSlotIndex = SLOT;
        enemy->follow();
        EXPECT_EQ(enemy->attachedSlotIndex, SLOT) << "it holds its slot while 6 or more away";
        EXPECT_NEAR(engine::distance(enemy->agent->destination(), game.survivorPosition()),
                    c.targetFromSurvivor, 1e-3f);
        game.world.destroy(&enemy->gameObject());
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    }
}

TEST_F(EnemyBehaviour, KeepsItsSlotFromSixOnAndGivesItBackCloser) {
    // At 20 away the first follow() takes a slot on the way to the outer point.
    const auto enemy = spiderSouth(20.0f);
    enemy->follow();
    const int held = enemy->attachedSlotIndex;
    ASSERT_NE(held, -1);
    const Vector3 survivor = game.survivorPosition();
    // Exactly 6 is still far enough to hold a slot. The enemy came from the south and now stands
    // on the +x side, so a fresh query could well pick another slot; the same index shows that
    // none was made.
    enemy->transform().setPosition(survivor + Vector3{6.0f, 0.0f, 0.0f});
    enemy->follow();
    EXPECT_EQ(enemy->attachedSlotIndex, held) << "one slot query per approach";
    enemy->transform().setPosition(survivor + Vector3{5.9f, 0.0f, 0.0f});
    enemy->follow();
    EXPECT_EQ(enemy->attachedSlotIndex, -1);
    // All twelve counts are back at 0, so the release reached the ring and did not merely clear
    // the enemy's own index.
    EXPECT_EQ(game.slots->slot, (std::array<int, 12>{}));
}

TEST_F(EnemyBehaviour, AClearedPlayfieldGivesEverySlotBackOnce) {
    std::vector<std::shared_ptr<EnemyController>> crowd;
    // The offsets put the four about 22 or 32 away, beyond the 6 from which slots are held, so
    // each takes one.
    for (const float x : {-30.0f, -20.0f, 20.0f, 30.0f})
        crowd.push_back(game.spawn(game.resources->spiderSmall,
                                   game.survivorPosition() + Vector3{x, 0.0f, 10.0f}));
    game.run(0.2);
    int held = 0;
    for (const int count : game.slots->slot)
        held += count;
    ASSERT_EQ(held, 4);
    // This enemy has returned its slot by the time the field is cleared. Returning it a second
    // time on removal would leave a count other than 0 in the final comparison.
    crowd[0]->takeHit(1000);  // its death sequence gives its slot back first
    game.run(0.2);
    game.controller->clearGameField();
    // The clearing only takes full effect once a step has run, so the destroyed flags are read
    // after it.
    game.world.step(EnemyTestWorld::FRAME_SECONDS);
    for (const auto& enemy : crowd)
        ASSERT_TRUE(enemy->isDestroyed());
    EXPECT_EQ(game.slots->slot, (std::array<int, 12>{}));
}

TEST_F(EnemyBehaviour, FacesTheSurvivorWithinTenDegreesAndTurnsATenthOtherwise) {
    struct Case {
        float offsetDegrees;  // enemy's heading minus the heading toward the survivor
        bool facing;
    };
    // Ten degrees to either side still counts as facing. Beyond that a call removes a tenth of the
    // angle: 90 becomes 81 and -30 becomes -27, which is measured as 27.
    const Case cases[] = {{0.0f, true},    {10.0f, true},  {-10.0f, true}, {10.2f, false},
                          {-30.0f, false}, {90.0f, false}, {179.0f, false}};
    const auto enemy = spiderSouth(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetDegrees);
        // Each case sets the heading afresh, so one enemy serves them all and no turn carries
        // over.
        enemy->transform().setRotation(engine::angleAxis(c.offsetDegrees, engine::VECTOR_UP));
        EXPECT_EQ(enemy->lookPlayer(), c.facing);
        // The survivor lies along the identity heading, so this is the angle still left to turn,
        // without its sign.
        const float after =
            engine::angleBetween(enemy->transform().rotation(), engine::QUATERNION_IDENTITY);
        const float expected =
            c.facing ? std::abs(c.offsetDegrees) : 0.9f * std::abs(c.offsetDegrees);
        EXPECT_NEAR(after, expected, 0.01f);
    }
}

TEST_F(EnemyBehaviour, RunsUntilCloseAndFacingThenAttacks) {
    const float stopping =
        game.resources->spiderSmall->getComponent<engine::NavMeshAgent>()->stoppingDistance();
    // Where its agent comes to rest, a hair beyond the stopping distance, counts as close.
    const float atRest = stopping + 0.9f * EnemyController::ARRIVAL_TOLERANCE;
    // The tolerance itself is already too far: closeness ends just before stopping +
    // ARRIVAL_TOLERANCE, while atRest stays a tenth of the tolerance inside it.
    const float beyond = stopping + EnemyController::ARRIVAL_TOLERANCE;
    struct Case {
        const char* what;
        bool running;
        float distance;
        float offsetDegrees;
        const char* trigger;  // set by the step; null for none
        bool runningAfter;
    };
    // Attacking ends as soon as either distance or heading fails, but running ends only when both
    // are right. A state that goes on sets no trigger, so the animation is not started again at
    // each step.
    const Case cases[] = {
        {"attacking, survivor walked off", false, beyond, 0.0f, "run", true},
        {"attacking, survivor slipped out of the cone", false, atRest, 20.0f, "run", true},
        {"attacking and still facing: no new trigger", false, atRest, 5.0f, nullptr, false},
        {"running, arrived and facing", true, atRest, 5.0f, "attack", false},
        {"running, close and facing", true, stopping * 0.5f, 0.0f, "attack", false},
        {"running, close, not facing yet", true, stopping * 0.5f, 40.0f, nullptr, true},
        {"running, not yet close", true, beyond, 0.0f, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto enemy = spiderSouth(c.distance);
        // Puts the enemy in the case's starting state directly, whatever spawning left there.
        enemy->running = c.running;
        enemy->transform().setRotation(engine::angleAxis(c.offsetDegrees, engine::VECTOR_UP));
        clearTriggers(*enemy);
        enemy->setMovementAnimation();
        EXPECT_EQ(enemy->running, c.runningAfter);
        for (const char* trigger : {"run", "attack", "stop"}) {
            // The null check must come first, because building a std::string from a null pointer
            // is undefined. For a null trigger all three names are expected to be unset.
            EXPECT_EQ(enemy->anim->getBool(trigger),
                      c.trigger != nullptr && std::string(trigger) == c.trigger)
                << trigger;
        }
        game.world.destroy(&enemy->gameObject());
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    }
}

TEST_F(EnemyBehaviour, StandsIdleForGoodOnceTheSurvivorIsDead) {
    const auto near = spiderSouth(1.0f);
    const auto far = spiderSouth(30.0f);
    const auto flinching = spiderSouth(30.0f);
    // Lets the three get under way first, so that standing idle is a change and not merely their
    // starting state.
    game.run(0.5);
    // The hit switches the agent off for a tenth of a second, and the survivor dies within that
    // time. The end of the flinch thus falls after the game is over, when it must not switch the
    // agent on again.
    flinching->takeHit(1);
    game.survivorMovement->isAlive = false;
    for (const auto& enemy : {near, far, flinching})
        clearTriggers(*enemy);
    // A single step is enough for all three to notice the death, whatever they were doing.
    game.world.step(EnemyTestWorld::FRAME_SECONDS);
    for (const auto& enemy : {near, far, flinching}) {
        EXPECT_TRUE(enemy->gameOver);
        EXPECT_FALSE(enemy->agent->enabled());
        EXPECT_TRUE(enemy->anim->isInState("stopped"));
    }
    const Vector3 where = far->transform().position();
    // Two seconds is far longer than the flinch, so a late restart of the agent would show here,
    // as would any drift in the far enemy's position.
    game.run(2.0);
    for (const auto& enemy : {near, far, flinching}) {
        EXPECT_TRUE(enemy->anim->isInState("stopped"));
        EXPECT_FALSE(enemy->agent->enabled()) << "the flinch's end does not wake it";
    }
    EXPECT_EQ(far->transform().position(), where);
}

TEST_F(EnemyBehaviour, SpeedIsTheTemplateSpeedPlusExtraTimesTheGameSpeedOfItsCreation) {
    const auto enemy = game.creator->createEnemyFromTemplate(
        game.resources->spiderSmall, game.survivorPosition() + Vector3{20, 0, 0}, 1.0f);
    // The template's 3.5 plus the extra 1.0. enemySpeed keeps this sum unscaled, and the agent
    // gets it times the game speed: 4.5 * 0.7 = 3.15.
    EXPECT_FLOAT_EQ(enemy->enemySpeed, 4.5f);
    EXPECT_NEAR(enemy->agent->speed(), 3.15f, 1e-5f);
    game.controller->setSpeed(1.0f);
    EXPECT_NEAR(enemy->agent->speed(), 3.15f, 1e-5f) << "a later game speed does not reach it";
    enemy->setSpeed(2.0f);
    // A speed set directly is taken as it is: 2.0, not 2.0 * 0.7 = 1.4.
    EXPECT_FLOAT_EQ(enemy->agent->speed(), 2.0f);
}

TEST_F(EnemyBehaviour, ShotsCountOnlyWhileAliveAndHitBeforeTheDamage) {
    const auto enemy = spiderSouth(30.0f);
    enemy->health = 40;  // the arithmetic below, whatever the template's tuning
    std::vector<int> healthSeenByHitMethod;
    // Records the health at the moment of the call, which shows both how often the method runs and
    // whether it runs before the damage is taken off.
    enemy->setAfterShotHitMethod([&] { healthSeenByHitMethod.push_back(enemy->health); });

    // A collider without the shot tag neither hurts the enemy nor gets removed.
    const auto other = game.makeShot(15, "Untagged");
    enemy->onTriggerEnter(*other);
    const auto first = game.makeShot(15);
    enemy->onTriggerEnter(*first);
    const auto killing = game.makeShot(25);
    enemy->onTriggerEnter(*killing);
    const auto late = game.makeShot(25);
    enemy->onTriggerEnter(*late);

    // The health goes 40 - 15 = 25, then 25 - 25 = 0. The method saw 40 and 25, the values before
    // each hit, and was not called for the untagged collider or the late shot.
    EXPECT_EQ(healthSeenByHitMethod, (std::vector<int>{40, 25}));
    EXPECT_EQ(enemy->health, 0) << "exactly 0 kills";
    EXPECT_FALSE(enemy->isAlive);
    // True at once, well before the body is removed.
    EXPECT_TRUE(enemy->isAllRelatedEnemiesDead());
    game.run(1.0);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_TRUE(killing->isDestroyed());
    EXPECT_FALSE(late->isDestroyed()) << "a dead enemy lets shots pass";
    EXPECT_FALSE(other->isDestroyed());
}

TEST_F(EnemyBehaviour, AHitStopsTheAgentForATenthOfASecond) {
    const auto enemy = spiderSouth(30.0f);
    enemy->health = 40;
    enemy->takeHit(5);
    EXPECT_FALSE(enemy->agent->enabled());
    EXPECT_EQ(enemy->health, 35);
    // Only whole frames are stepped, so 0.08 s takes 5 frames (0.083 s) and the following 0.02 s
    // takes 2 more (0.117 s). The two checks thus lie on either side of a tenth of a second.
    game.run(0.08);
    EXPECT_FALSE(enemy->agent->enabled());
    game.run(0.02);
    EXPECT_TRUE(enemy->agent->enabled());
    EXPECT_TRUE(enemy->isAlive);
}

TEST_F(EnemyBehaviour, TwoQuickHitsThatKillGiveOneDeathOneKillAndOneRemoval) {
    const auto enemy = spiderSouth(30.0f);
    game.run(0.2);
    ASSERT_NE(enemy->attachedSlotIndex, -1);
    int deaths = 0;
    enemy->setAfterDeadMethod([&] { ++deaths; });
    // Neither hit kills alone. The second comes 0.05 s later, inside the first one's flinch, so
    // two flinches are pending when the health runs out and only one may lead to a death.
    enemy->takeHit(30);
    game.run(0.05);
    enemy->takeHit(30);
    EXPECT_EQ(game.controller->numOfKills, 0) << "the death waits for the flinch";
    // Reaches 0.15 s after the first hit, a tenth of a second after the second, so both flinches
    // have ended.
    game.run(0.1);
    EXPECT_EQ(game.controller->score, 10);
    EXPECT_EQ(game.controller->numOfKills, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enemy->dieHappened);
    EXPECT_EQ(game.slots->slot, (std::array<int, 12>{})) << "its slot was given back";
    game.run(0.1);
    EXPECT_TRUE(enemy->anim->isInState("die"));
    // This brings the time since the first hit to 1.85 s, and the next run to 2.15 s, so the
    // removal is pinned between the two.
    game.run(1.6);
    EXPECT_FALSE(enemy->isDestroyed()) << "removal comes waitSecondsAfterDie after the death";
    game.run(0.3);
    EXPECT_TRUE(enemy->isDestroyed());
    // Read again after the removal, which must not score, count or report the death a second time.
    EXPECT_EQ(game.controller->score, 10);
    EXPECT_EQ(game.controller->numOfKills, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enemy->isAllRelatedEnemiesDead()) << "answerable after its removal";
}

TEST_F(EnemyBehaviour, AMissingSoundSourceIsLoggedAndCreationGoesOn) {
    // The kind gets nothing but its controller here, so creation, death and removal are all run on
    // a bare enemy.
    engine::GameObject* kind = game.world.createTemplate("silentSpider");
    kind->addComponent<EnemyController>();
    std::vector<std::string> lines;
    engine::Log::setEnabled(true);
    // The sink holds a reference to the local list, so it is taken away again before the first
    // assertion, which could leave the test early. Each line is copied into a string, as the view
    // need not outlive the call.
    engine::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    const auto enemy = game.spawn(kind, game.survivorPosition() + Vector3{20, 0, 0});
    engine::Log::setSink(nullptr);
    engine::Log::setEnabled(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound source"), std::string::npos);
    EXPECT_TRUE(enemy->isAlive);
    enemy->takeHit(100);
    // Long enough for the flinch and the wait before removal.
    game.run(2.5);
    EXPECT_TRUE(enemy->isDestroyed());
    EXPECT_EQ(game.controller->numOfKills, 1);
}

}  // namespace

TEST_F(EnemyBehaviour, AHitFlashesAndSpraysAndADeathLeavesRemainsThatFade) {
    const auto enemy = spiderSouth(30.0f);
    enemy->health = 40;
    auto& effects = game.world.system<engine::Effects>();
    const auto shot = game.makeShot(15);
    // One unit up and half a unit toward the survivor, where a bullet would meet the body; the
    // wound has a position of its own, apart from the enemy's origin.
    shot->transform().setPosition(enemy->transform().position() + Vector3{0.0f, 1.0f, 0.5f});
    enemy->onTriggerEnter(*shot);
    EXPECT_TRUE(effects.flashing(enemy->gameObject()));
    EXPECT_GT(effects.liveParticles(), 0u) << "drops sprayed from the wound";
    EXPECT_EQ(effects.liveDecals(), 0u) << "no remains while alive";

    const auto killing = game.makeShot(25);
    // 40 - 15 - 25 = 0, so this hit kills. The remains appear with the death, after the flinch,
    // which is why 0.15 s must pass first.
    enemy->onTriggerEnter(*killing);
    game.run(0.15);
    ASSERT_TRUE(enemy->dieHappened);
    ASSERT_EQ(effects.liveDecals(), 1u);
    // The list can also contain decals that are no longer alive, so the live one is searched for.
    // Reading the result is valid because the assertion above made sure there is one.
    const auto remains = std::find_if(effects.decals().begin(), effects.decals().end(),
                                      [](const engine::Decal& d) { return d.alive(); });
    EXPECT_LT(glm::distance(remains->position, enemy->transform().position()), 0.1f);
    game.run(3.0);
    EXPECT_TRUE(enemy->isDestroyed());
    EXPECT_EQ(effects.liveDecals(), 1u) << "the remains outlast the body";
    game.run(15.0);
    EXPECT_EQ(effects.liveDecals(), 0u) << "then fade away";
}

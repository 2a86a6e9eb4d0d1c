// Survival mode: the kinds weighted by level, the four outer nests and the quickening schedule
// of added nests.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/EnemyTestWorld.h"
#include "scenarios/SurvivalGame.h"

namespace {

using engine::Vector3;

// The tests fill enemyTemplateList themselves and then call createEnemyHubs or start
// createRandomHubsWithTime by hand, so the outer nests and the added ones can be examined apart.
class Survival : public ::testing::Test {
  protected:
    Survival()
        : survival(std::make_shared<SurvivalGame>(game.controller, game.playfield, game.survivor)) {
    }

    // The nests on the playfield, in creation order.
    std::vector<EnemyHubController*> nests() const {
        std::vector<EnemyHubController*> found;
        game.playfield->getComponentsInChildren(found);
        return found;
    }

    // Has to stay declared before survival: members are built in order of declaration, and
    // survival is built from parts of game.
    EnemyTestWorld game;
    std::shared_ptr<SurvivalGame> survival;
};

TEST_F(Survival, LowerLevelsAreRepeatedToBeBredMoreOften) {
    LevelResourceManager& r = *game.resources;
    using List = std::vector<engine::GameObject*>;
    struct Case {
        const char* what;
        List kinds;
        List expected;
    };
    // A kind appears (highest level in the list - its own level + 1) times, with its copies side
    // by side. Levels 2 and 4 give 4 - 2 + 1 = 3 copies and 1 copy. Because the count starts from
    // the highest level present, a list of a single level stays as it is.
    const Case cases[] = {
        {"all of level 1: unchanged",
         {r.spiderSmall, r.monsterSmall},
         {r.spiderSmall, r.monsterSmall}},
        {"levels 2 and 4",
         {r.spiderMedium, r.monsterXLarge},
         {r.spiderMedium, r.spiderMedium, r.spiderMedium, r.monsterXLarge}},
        {"levels 1, 3, 2: 3 to 1 to 2",
         {r.spiderSmall, r.spiderLarge, r.monsterMedium},
         {r.spiderSmall, r.spiderSmall, r.spiderSmall, r.spiderLarge, r.monsterMedium,
          r.monsterMedium}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SurvivalGame::getTemplateListWeightedAccordingToEnemyLevel(c.kinds), c.expected);
    }
}

TEST_F(Survival, FourOuterNestsStandBeyondTheGameAreaEdges) {
    survival->enemyTemplateList = {game.resources->spiderSmall};
    survival->createEnemyHubs();
    const std::vector<EnemyHubController*> outer = nests();
    ASSERT_EQ(outer.size(), 4u);
    const Vector3 p1 = outer[0]->transform().position(), p2 = outer[1]->transform().position(),
                  p3 = outer[2]->transform().position(), p4 = outer[3]->transform().position();
    // The game area spans 52 to 112 in x and -32 to 32 in z. The nests lie 20 outside it along x
    // (52 - 20 = 32, 112 + 20 = 132) or 18 outside along z (32 + 18 = 50), while the other
    // coordinate stays within the area.
    EXPECT_EQ(p1.x, 32.0f);
    EXPECT_EQ(p2.x, 132.0f);
    EXPECT_EQ(p3.z, 50.0f);
    EXPECT_EQ(p4.z, -50.0f);
    for (const Vector3& p : {p1, p2})
        EXPECT_TRUE(p.z >= -32.0f && p.z <= 32.0f) << p.z;
    for (const Vector3& p : {p3, p4})
        EXPECT_TRUE(p.x >= 52.0f && p.x <= 112.0f) << p.x;
    for (const EnemyHubController* nest : outer) {
        EXPECT_EQ(nest->transform().position().y, 0.0f);
        EXPECT_EQ(nest->enemyCreationRateMin, 2.0f);
        EXPECT_EQ(nest->enemyCreationRateMax, 2.0f);
        EXPECT_EQ(nest->enemyTemplates, survival->enemyTemplateList);
    }
    // Their brood stands on the walkable ground and heads for the survivor.
    game.run(6.0);
    for (const EnemyHubController* nest : outer) {
        // Six seconds hold several creation intervals of 2 seconds, so each nest must have bred by
        // now; the assertion also guards front() below.
        ASSERT_FALSE(nest->createdSpiders.empty());
        const auto& spider = nest->createdSpiders.front();
        EXPECT_TRUE(spider->agent->isOnNavMesh());
        EXPECT_LT(engine::distance(spider->transform().position(), game.survivorPosition()),
                  engine::distance(nest->transform().position(), game.survivorPosition()));
    }
}

TEST_F(Survival, ScheduleQuickensToFifteenSecondsAndRatesEndJustBelowOne) {
    SurvivalGame::NestSchedule schedule;
    std::vector<float> gaps;
    float createdAt = 0.0f;
    // The nest made at 600 s is the seventeenth: sixteen gaps before it.
    for (int nest = 1; nest < 17; ++nest) {
        // The gap is read before advance because it is the wait for the next nest. It shrinks by 3
        // each time, 60, 57 and so on down to 15, and the sixteen gaps add up to (60 + 15) * 8 =
        // 600.
        gaps.push_back(schedule.nextCreationSeconds);
        createdAt += schedule.nextCreationSeconds;
        schedule.advance();
    }
    EXPECT_EQ(gaps.front(), 60.0f);
    EXPECT_EQ(gaps[14], 18.0f);
    EXPECT_EQ(gaps[15], 15.0f);
    EXPECT_EQ(createdAt, 600.0f);
    // The rates start at 5 and 15, and sixteen steps of 0.1 take 1.6 from each.
    EXPECT_NEAR(schedule.spiderRateMin, 3.4f, 1e-4f);
    EXPECT_NEAR(schedule.spiderRateMax, 13.4f, 1e-4f);
    // Enough steps for every value to reach its end. Repeated steps of 0.1 do not land exactly on
    // 1 in float, so the rates are held to narrow ranges instead of single values.
    for (int i = 0; i < 200; ++i)
        schedule.advance();
    EXPECT_EQ(schedule.nextCreationSeconds, 15.0f);
    EXPECT_LT(schedule.spiderRateMin, 1.0f);
    EXPECT_GT(schedule.spiderRateMin, 0.85f);
    EXPECT_LT(schedule.spiderRateMax, 1.0f + 1e-4f);
    EXPECT_GT(schedule.spiderRateMax, 0.9f);
}

TEST_F(Survival, AddedNestsFollowTheScheduleUntilTheSurvivorDies) {
    // A kind without a body keeps a ten-minute game cheap.
    engine::GameObject* bodiless = game.world.createTemplate("bodiless");
    bodiless->addComponent<EnemyController>();
    survival->enemyTemplateList = {bodiless};
    game.controller->startRoutine(survival->createRandomHubsWithTime());
    ASSERT_EQ(nests().size(), 1u) << "the first added nest comes at once";
    EXPECT_EQ(nests()[0]->enemyCreationRateMin, 5.0f);
    EXPECT_EQ(nests()[0]->enemyCreationRateMax, 15.0f);

    // 0.25 is exact in binary, so thousands of steps add no rounding error to the time.
    const double frame = 0.25;
    while (game.world.time() < 599.0)
        game.world.step(frame);
    // The first fifteen gaps add up to 600 - 15 = 585 seconds, which makes 16 nests with the one
    // created at the start.
    EXPECT_EQ(nests().size(), 16u);
    while (game.world.time() < 600.0 + frame)
        game.world.step(frame);
    const std::vector<EnemyHubController*> added = nests();
    ASSERT_EQ(added.size(), 17u);
    EXPECT_NEAR(added.back()->enemyCreationRateMin, 3.4f, 1e-4f);
    EXPECT_NEAR(added.back()->enemyCreationRateMax, 13.4f, 1e-4f);
    for (const EnemyHubController* nest : added) {
        const Vector3 p = nest->transform().position();
        EXPECT_TRUE(p.x >= 52.0f && p.x <= 112.0f && p.z >= -32.0f && p.z <= 32.0f);
        EXPECT_EQ(nest->enemyTemplates, survival->enemyTemplateList);
    }

    // The next nest would be due at 615 seconds, and the run to 640 goes past it.
    game.survivorMovement->isAlive = false;
    while (game.world.time() < 640.0)
        game.world.step(frame);
    EXPECT_EQ(nests().size(), 17u) << "no nest after the survivor's death";
    // The routine has ended by itself and does not go on waiting without creating nests.
    EXPECT_EQ(game.controller->routineCount(), 0u);
}

}  // namespace

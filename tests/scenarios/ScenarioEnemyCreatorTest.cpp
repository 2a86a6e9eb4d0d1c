// The spawner: side points, the weighted choice and its fallbacks, lowest and higher levels, the
// three formations with their budgets, nests and random points of the game area.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyTestWorld.h"
#include "engine/Log.h"
#include "scenarios/GameScenario.h"

namespace {

using engine::Vector3;

// Each test gets its own EnemyTestWorld and calls that world's ScenarioEnemyCreator directly.
// Creating enemies raises createdNumOfEnemy in the very records passed in, so a test reads the
// spent budget back from its own list. What is left of a record is its total minus the created
// count, and this may go below zero. Random choices are checked by their frequencies, or by
// repeating a draw whose outcome must not vary.
class Spawner : public ::testing::Test {
  protected:
    // The created count is set separately so that a test can begin with a record that is partly
    // used, used up or overdrawn: a total of 1 with 3 created leaves -2.
    std::shared_ptr<EnemyInformation> record(int total, engine::GameObject* kind, int created = 0) {
        auto r = std::make_shared<EnemyInformation>(total, kind);
        r->createdNumOfEnemy = created;
        return r;
    }
    // Frequencies of each index over many draws; -1 counted at the end.
    std::vector<double> frequencies(const std::vector<int>& weights, int draws = 40000) {
        // One slot more than there are weights: a negative index, meaning that nothing could be
        // drawn, is counted in the last one. Weights {0, 0} therefore give {0, 0, 1}, and no
        // weights at all give the single entry 1.
        std::vector<double> counts(weights.size() + 1, 0.0);
        for (int i = 0; i < draws; ++i) {
            const int index = spawner().getRandomWeightedIndex(weights);
            counts[index < 0 ? weights.size() : static_cast<size_t>(index)] += 1.0;
        }
        for (double& c : counts)
            c /= draws;
        return counts;
    }
    ScenarioEnemyCreator& spawner() { return *game.creator; }
    static int level(const std::shared_ptr<EnemyController>& enemy) { return enemy->enemyLevel; }

    EnemyTestWorld game;
    // The tests count on these three templates having enemyLevel 1, 2 and 3 in this order; a
    // template of another level would change which record is the lowest.
    engine::GameObject* level1() const { return game.resources->spiderSmall; }
    engine::GameObject* level2() const { return game.resources->spiderMedium; }
    engine::GameObject* level3() const { return game.resources->spiderLarge; }
};

TEST_F(Spawner, WeightedIndexFollowsThePositiveWeights) {
    struct Case {
        std::vector<int> weights;
        std::vector<double> expected;  // per index, then -1
    };
    // A weight counts in proportion to the sum of the positive ones: {3, 0, 1} gives 3/4 and 1/4.
    // Zero and negative weights take nothing from the others, so {-5, 2, 0} gives index 1 every
    // time.
    const Case cases[] = {
        {{3, 0, 1}, {0.75, 0.0, 0.25, 0.0}}, {{1, 1, 2}, {0.25, 0.25, 0.5, 0.0}},
        {{-5, 2, 0}, {0.0, 1.0, 0.0, 0.0}},  {{0, 0}, {0.0, 0.0, 1.0}},
        {{-2, 0}, {0.0, 0.0, 1.0}},          {{}, {1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        // With 40000 draws the standard deviation of a share is at most 0.0025, so the tolerance
        // of 0.01 leaves room for four of them.
        const std::vector<double> seen = frequencies(c.weights);
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.expected[i], 0.01) << i;
    }
}

TEST_F(Spawner, WeightedKindPrefersWhatIsLeftAndFallsBackToTheFirstRecord) {
    // Left are 10 - 10 = 0, 4 - 0 = 4 and 2 - 1 = 1. These are the weights, so the second record
    // is expected in 4 / 5 of the draws.
    const EnemyInformationList mixed = {record(10, level1(), 10), record(4, level2()),
                                        record(2, level3(), 1)};
    int second = 0;
    for (int i = 0; i < 4000; ++i)
        second += spawner().getRandomEnemyType(mixed) == mixed[1];
    EXPECT_NEAR(second / 4000.0, 0.8, 0.03) << "4 left against 1 left; the used-up kind never";

    // Here 1 - 3 = -2 and 2 - 2 = 0 are left, so no weight is positive and the place in the list
    // decides, not the level.
    const EnemyInformationList usedUp = {record(1, level2(), 3), record(2, level1(), 2)};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(spawner().getRandomEnemyType(usedUp), usedUp[0]);
}

TEST_F(Spawner, LowestLevelGroupHoldsTheLowestKindsWithEnemiesLeft) {
    // (level 2, 5 left), (level 1, none left), (level 1, 3 left).
    const EnemyInformationList records = {record(5, level2()), record(2, level1(), 2),
                                          record(3, level1())};
    EXPECT_EQ(ScenarioEnemyCreator::getLowestLevelEnemies(records),
              (EnemyInformationList{records[2]}));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(spawner().getLowestLevelRandomEnemyType(records), records[2]);
        EXPECT_EQ(spawner().getHigherLevelRandomEnemyType(records), records[0])
            << "the rest is the first two, and only the first has weight";
    }
    // Both records of the lowest level belong to the group and keep their order, even though a
    // higher level stands before them in the list.
    const EnemyInformationList twoLowest = {record(3, level2()), record(2, level1()),
                                            record(2, level1()), record(1, level3())};
    EXPECT_EQ(ScenarioEnemyCreator::getLowestLevelEnemies(twoLowest),
              (EnemyInformationList{twoLowest[1], twoLowest[2]}));
    const EnemyInformationList none = {record(1, level2(), 1), record(1, level1(), 1)};
    EXPECT_TRUE(ScenarioEnemyCreator::getLowestLevelEnemies(none).empty());
    // With an empty group both choices fall back to the first record, here one of level 2,
    // although a level 1 record follows it.
    EXPECT_EQ(spawner().getLowestLevelRandomEnemyType(none), none[0]);
    EXPECT_EQ(spawner().getHigherLevelRandomEnemyType(none), none[0]);
}

TEST_F(Spawner, SidePointsCycleThroughTheFourSidesByCounter) {
    const Vector3 p = game.survivorPosition();
    for (int counter = 0; counter < 8; ++counter) {
        SCOPED_TRACE(counter);
        const auto enemy = spawner().createEnemy(level1(), counter);
        const Vector3 at = enemy->transform().position();
        // Just the coordinate fixed by the side is compared, since the other one is random.
        switch (counter % 4) {
            case 0:
                EXPECT_NEAR(at.x, p.x - 15.0f, 1e-3f);
                break;
            case 1:
                EXPECT_NEAR(at.x, p.x + 15.0f, 1e-3f);
                break;
            case 2:
                EXPECT_NEAR(at.z, p.z + 10.0f, 1e-3f);
                break;
            case 3:
                EXPECT_NEAR(at.z, p.z - 10.0f, 1e-3f);
                break;
        }
        EXPECT_EQ(enemy->gameObject().parent(), game.playfield);
        // The agent's speed is 0.7 times the sum of the kind's own speed, 3.5 here, and the extra
        // speed, 0 here.
        EXPECT_NEAR(enemy->agent->speed(), 0.7f * 3.5f, 1e-5f) << "no extra speed";
    }
    // Places are random along each side, so the bounds need many draws. Around {1, 0, 2} the sides
    // are x = 1 - 15 = -14, x = 1 + 15 = 16, z = 2 + 10 = 12 and z = 2 - 10 = -8, and the free
    // coordinate stays between the two sides of the other axis.
    for (int i = 0; i < 500; ++i) {
        const std::vector<Vector3> points = spawner().getEnemyPositions({1, 0, 2});
        ASSERT_EQ(points.size(), 4u);
        for (const Vector3& q : points)
            EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(points[0].x, -14.0f);
        EXPECT_EQ(points[1].x, 16.0f);
        EXPECT_EQ(points[2].z, 12.0f);
        EXPECT_EQ(points[3].z, -8.0f);
        for (const int i0 : {0, 1}) {
            EXPECT_GE(points[static_cast<size_t>(i0)].z, -8.0f);
            EXPECT_LE(points[static_cast<size_t>(i0)].z, 12.0f);
        }
        for (const int i2 : {2, 3}) {
            EXPECT_GE(points[static_cast<size_t>(i2)].x, -14.0f);
            EXPECT_LE(points[static_cast<size_t>(i2)].x, 16.0f);
        }
    }
}

TEST_F(Spawner, CreatingFromAListCountsTheChoiceAndAddsTheExtraSpeed) {
    const EnemyInformationList records = {record(1, level1()), record(1, level2())};
    const auto first = spawner().createEnemy(records, 5, 1.0f);
    const auto second = spawner().createEnemy(records, 6, 1.0f);
    EXPECT_EQ(records[0]->availableNumOfEnemy() + records[1]->availableNumOfEnemy(), 0);
    EXPECT_NE(level(first), level(second)) << "the used-up kind is not chosen again";
    // 5 % 4 = 1 is the side at +15 along x, and 6 % 4 = 2 the one at +10 along z.
    EXPECT_NEAR(first->transform().position().x, game.survivorPosition().x + 15.0f, 1e-3f);
    EXPECT_NEAR(second->transform().position().z, game.survivorPosition().z + 10.0f, 1e-3f);
    // Either kind may come first, so the expected speed depends on the level drawn: 3.5 + 1 = 4.5
    // for level 1 and 3.8 + 1 = 4.8 for level 2, before the factor.
    EXPECT_NEAR(first->agent->speed(), 0.7f * (first->enemyLevel == 1 ? 4.5f : 4.8f), 1e-5f);
}

TEST_F(Spawner, FiveInALineStandAcrossTheirSide) {
    // The flag chooses the axis: false spreads the line along x, true along z. The given point
    // comes first, then places at -3, +3, -6 and +6 from it, so z = 4 gives 4, 1, 7, -2, 10.
    EXPECT_EQ(ScenarioEnemyCreator::getPositionsOfEnemiesInFive({0, 0, 10}, false),
              (std::vector<Vector3>{{0, 0, 10}, {-3, 0, 10}, {3, 0, 10}, {-6, 0, 10}, {6, 0, 10}}));
    EXPECT_EQ(
        ScenarioEnemyCreator::getPositionsOfEnemiesInFive({-15, 1, 4}, true),
        (std::vector<Vector3>{{-15, 1, 4}, {-15, 1, 1}, {-15, 1, 7}, {-15, 1, -2}, {-15, 1, 10}}));

    const Vector3 p = game.survivorPosition();
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        const EnemyInformationList records = {record(5, level1())};
        const auto line = spawner().createEnemyGroupInFiveStraightLine(records, side + 4, 0.0f);
        ASSERT_EQ(line.size(), 5u);
        EXPECT_EQ(records[0]->createdNumOfEnemy, 5);
        const Vector3 origin = line[0]->transform().position();
        // Sides 0 and 1 have a fixed x, so a line there runs along z; sides 2 and 3 have a fixed z
        // and their line runs along x.
        const bool alongZ = side < 2;
        const float offsets[] = {0, -3, 3, -6, 6};
        for (size_t i = 0; i < 5; ++i) {
            const Vector3 at = line[i]->transform().position();
            EXPECT_NEAR(alongZ ? at.x : at.z, alongZ ? origin.x : origin.z, 1e-3f);
            EXPECT_NEAR(alongZ ? at.z - origin.z : at.x - origin.x, offsets[i], 1e-3f);
        }
        if (side == 2) {
            EXPECT_NEAR(origin.z, p.z + 10.0f, 1e-3f);
        }
        // The five are removed and the world is stepped once, so that the next side starts without
        // them.
        for (const auto& enemy : line)
            game.world.destroy(&enemy->gameObject());
        game.world.step(EnemyTestWorld::FRAME_SECONDS);
    }
}

TEST_F(Spawner, EightFromEverywhereComeFromTwoSetsOfSidePoints) {
    const EnemyInformationList records = {record(8, level1())};
    const auto eight = spawner().createEnemyGroupInEightFromEverywhere(records, 0.5f);
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(records[0]->availableNumOfEnemy(), 0);
    const Vector3 p = game.survivorPosition();
    for (size_t i = 0; i < 8; ++i) {
        const Vector3 at = eight[i]->transform().position();
        // Both sets of four go through the sides in the same order: enemy 6 belongs to side 6 % 4
        // = 2, at +10 along z.
        const bool onSide = i % 4 == 0   ? std::abs(at.x - (p.x - 15)) < 1e-3f
                            : i % 4 == 1 ? std::abs(at.x - (p.x + 15)) < 1e-3f
                            : i % 4 == 2 ? std::abs(at.z - (p.z + 10)) < 1e-3f
                                         : std::abs(at.z - (p.z - 10)) < 1e-3f;
        EXPECT_TRUE(onSide) << i;
        EXPECT_NEAR(eight[i]->agent->speed(), 0.7f * 4.0f, 1e-5f);
    }
}

TEST_F(Spawner, TeamOfNineIsALeaderAndEightOfTheLowestKindWhateverTheBudget) {
    // A grid of three by three with a spacing of 3, without its centre, where the leader stands.
    // The order is by x, then by z, and the followers are placed in it.
    EXPECT_EQ(ScenarioEnemyCreator::getPositionsOfEnemiesInTeamOfNineWithoutBoss({10, 0, 20}),
              (std::vector<Vector3>{{7, 0, 17},
                                    {7, 0, 20},
                                    {7, 0, 23},
                                    {10, 0, 17},
                                    {10, 0, 23},
                                    {13, 0, 17},
                                    {13, 0, 20},
                                    {13, 0, 23}}));

    // (level 1, 2 left) and (level 3, 1 left).
    const EnemyInformationList records = {record(2, level1()), record(1, level3())};
    const auto team = spawner().createEnemyGroupInTeamOfNine(records, 1, 0.0f);
    ASSERT_EQ(team.size(), 9u);
    EXPECT_EQ(level(team[0]), 3);
    for (size_t i = 1; i < 9; ++i)
        EXPECT_EQ(level(team[i]), 1) << i;
    // All eight followers are booked on the level 1 record although 2 were left: 2 - 8 = -6. Code
    // that reads what is left must cope with a negative number.
    EXPECT_EQ(records[0]->createdNumOfEnemy, 8);
    EXPECT_EQ(records[0]->availableNumOfEnemy(), -6);
    EXPECT_EQ(records[1]->createdNumOfEnemy, 1);
    const Vector3 leader = team[0]->transform().position();
    EXPECT_NEAR(leader.x, game.survivorPosition().x + 15.0f, 1e-3f);
    const std::vector<Vector3> places =
        ScenarioEnemyCreator::getPositionsOfEnemiesInTeamOfNineWithoutBoss(leader);
    // The leader is team[0], so follower i belongs to places[i - 1].
    for (size_t i = 1; i < 9; ++i) {
        EXPECT_NEAR(engine::distance(team[i]->transform().position(), places[i - 1]), 0.0f, 1e-2f);
    }

    // Nothing left anywhere: all nine of the first record's kind.
    const auto second = spawner().createEnemyGroupInTeamOfNine(records, 2, 0.0f);
    ASSERT_EQ(second.size(), 9u);
    for (const auto& enemy : second)
        EXPECT_EQ(level(enemy), 1);
    // 8 + 9 = 17: with -6 and 0 left no weight is positive, so the leader too is taken from the
    // first record.
    EXPECT_EQ(records[0]->createdNumOfEnemy, 17);
    EXPECT_EQ(records[1]->createdNumOfEnemy, 1);
}

TEST_F(Spawner, NestsAreMortalBreedEveryTwoSecondsAndStandInTheGameArea) {
    const std::vector<engine::GameObject*> kinds = {level2(), level1()};
    const auto placed = spawner().createNest({40, 0, 30}, kinds);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(40, 0, 30));
    EXPECT_EQ(placed->gameObject().parent(), game.playfield);
    EXPECT_FALSE(placed->immortal);
    // Equal bounds leave no room for chance, so the interval is a fixed 2 seconds.
    EXPECT_EQ(placed->enemyCreationRateMin, 2.0f);
    EXPECT_EQ(placed->enemyCreationRateMax, 2.0f);
    EXPECT_EQ(placed->enemyTemplates, kinds);

    // The bounds are two-dimensional: their y is the z of the world.
    const engine::Vector2 low = GameScenario::environmentMinPos;
    const engine::Vector2 high = GameScenario::environmentMaxPos;
    const auto anywhere = spawner().createNest(kinds);
    const Vector3 at = anywhere->transform().position();
    EXPECT_GE(at.x, low.x);
    EXPECT_LE(at.x, high.x);
    for (int i = 0; i < 1000; ++i) {
        const Vector3 q = spawner().getRandomPointInGameArea();
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_TRUE(q.x >= low.x && q.x <= high.x && q.z >= low.y && q.z <= high.y)
            << q.x << ", " << q.z;
    }
}

TEST_F(Spawner, EmptyListsOfKindsAreRefusedWithALoggedErrorAndCreateNothing) {
    const EnemyInformationList none;
    const std::vector<engine::GameObject*> noKinds;
    const std::vector<Vector3> places = {{60, 0, 0}, {70, 0, 0}};
    // Each function reduces its call to a yes or no, which lets calls with different return types
    // share one table. The name in what is also searched for in the logged line.
    struct Case {
        const char* what;
        std::function<bool()> createdNothing;
    };
    const Case cases[] = {
        {"createEnemy", [&] { return spawner().createEnemy(none, 1, 0.0f) == nullptr; }},
        {"createEnemyGroup",
         [&] { return spawner().createEnemyGroup(none, 0.0f, places).empty(); }},
        {"createEnemyGroupInFiveStraightLine",
         [&] { return spawner().createEnemyGroupInFiveStraightLine(none, 2, 0.0f).empty(); }},
        {"createEnemyGroupInEightFromEverywhere",
         [&] { return spawner().createEnemyGroupInEightFromEverywhere(none, 0.0f).empty(); }},
        {"createEnemyGroupInTeamOfNine",
         [&] { return spawner().createEnemyGroupInTeamOfNine(none, 3, 0.0f).empty(); }},
        {"createNest",
         [&] {
             return spawner().createNest({60, 0, 0}, noKinds) == nullptr;
         }},
        {"createNest", [&] { return spawner().createNest(noKinds) == nullptr; }},
        {"getRandomEnemyType", [&] { return spawner().getRandomEnemyType(none) == nullptr; }},
        {"getLowestLevelRandomEnemyType",
         [&] { return spawner().getLowestLevelRandomEnemyType(none) == nullptr; }},
        {"getHigherLevelRandomEnemyType",
         [&] { return spawner().getHigherLevelRandomEnemyType(none) == nullptr; }},
    };
    std::vector<std::string> lines;
    engine::Log::setEnabled(true);
    engine::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        EXPECT_TRUE(c.createdNothing());
        // One line per refused call: a function that works through others must not have the same
        // empty list reported a second time. The assertion also guards lines[0] below.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("empty"), std::string::npos) << lines[0];
    }
    engine::Log::setSink(nullptr);
    engine::Log::setEnabled(false);
    // Enemies and nests are made children of the playfield, so this one check covers all the cases
    // above.
    EXPECT_TRUE(game.playfield->children().empty());
}

}  // namespace

// The world's roster of enemies and nests: exactly the switched-on ones, whatever order they
// go off in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EnemyTestWorld.h"
#include "enemies/EnemyRoster.h"

namespace {

bool listed(const std::vector<EnemyController*>& list, const EnemyController* enemy) {
    return std::find(list.begin(), list.end(), enemy) != list.end();
}

}  // namespace

TEST(EnemyRoster, ListsTheSwitchedOnEnemiesAndNestsAsTheyComeAndGo) {
    EnemyTestWorld w;
    std::vector<std::shared_ptr<EnemyController>> enemies;
    for (int i = 0; i < 5; ++i)
        enemies.push_back(w.spawn(w.resources->spiderSmall, {10.0f + 3.0f * i, 0.0f, 10.0f}));
    const auto nest = w.creator->createNest({-30.0f, 0.0f, -30.0f}, {w.resources->spiderSmall});
    const EnemyRoster& roster = w.world.system<EnemyRoster>();
    ASSERT_EQ(roster.enemies().size(), 5u);
    ASSERT_EQ(roster.nests().size(), 1u);

    // Off in the middle, at the front and by destruction: the others keep their places.
    enemies[2]->gameObject().setActive(false);
    enemies[0]->setEnabled(false);
    w.world.destroy(&enemies[4]->gameObject());
    w.run(0.1);
    EXPECT_EQ(roster.enemies().size(), 2u);
    for (const int i : {1, 3}) EXPECT_TRUE(listed(roster.enemies(), enemies[i].get())) << i;

    // Back on, listed once again.
    enemies[2]->gameObject().setActive(true);
    enemies[0]->setEnabled(true);
    EXPECT_EQ(roster.enemies().size(), 4u);
    for (const int i : {0, 1, 2, 3}) EXPECT_TRUE(listed(roster.enemies(), enemies[i].get())) << i;

    nest->gameObject().setActive(false);
    EXPECT_TRUE(roster.nests().empty());
}

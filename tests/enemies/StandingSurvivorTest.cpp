// A survivor who stands still is reached and bitten by every enemy kind from every side: an
// enemy that comes to rest at its slot's outer point goes on to the inner point, and one at
// rest at the inner point goes on to the survivor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/EnemyTestWorld.h"

namespace {

using engine::Vector3;

constexpr float START_DISTANCE = 25.0f;  // from the survivor, beyond the outer ring
constexpr int DIRECTIONS = 24;
// Walking 25 units at the slowest kind's 1.75 units per second takes about 15 s; the rest is
// turning and the attack animation up to its bite.
constexpr double BITE_WITHIN_SECONDS = 30.0;

struct Kind {
    const char* name;
    engine::GameObject* LevelResourceManager::*field;
};

class StandingSurvivor : public ::testing::TestWithParam<Kind> {
  protected:
    // Seconds from the creation of one enemy `START_DISTANCE` from the survivor, in the
    // direction `degrees` from +z toward +x, to its first bite; negative when none came in time.
    // With `othersHeld`, every slot but the one nearest to the enemy is held by one enemy
    // already, so that it takes its nearest slot and comes straight in along the slot's line.
    double secondsToFirstBite(float degrees, bool othersHeld) const {
        EnemyTestWorld game;
        const float radians = degrees * engine::DEG2RAD;
        const Vector3 away{std::sin(radians), 0.0f, std::cos(radians)};
        const Vector3 start = game.survivorPosition() + away * START_DISTANCE;
        if (othersHeld) {
            game.slots->slot.fill(1);
            game.slots->slot[static_cast<size_t>(game.slots->getNearestSlot(start))] = 0;
        }
        game.spawn(game.resources->*GetParam().field, start);
        const int healthBefore = game.survivorHealth->currentHealth;
        while (game.world.time() < BITE_WITHIN_SECONDS) {
            game.world.step(EnemyTestWorld::FRAME_SECONDS);
            if (game.survivorHealth->currentHealth < healthBefore) return game.world.time();
        }
        return -1.0;
    }
};

TEST_P(StandingSurvivor, IsBittenFromEveryDirection) {
    for (const bool othersHeld : {false, true}) {
        SCOPED_TRACE(othersHeld ? "only its nearest slot free" : "every slot free");
        std::string missed;
        for (int i = 0; i < DIRECTIONS; ++i) {
            const float degrees = 360.0f / DIRECTIONS * static_cast<float>(i);
            if (secondsToFirstBite(degrees, othersHeld) < 0.0)
                missed += " " + std::to_string(static_cast<int>(degrees));
        }
        EXPECT_EQ(missed, "") << "no bite within " << BITE_WITHIN_SECONDS
                              << " s from these directions (degrees)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, StandingSurvivor,
    ::testing::Values(Kind{"spiderSmall", &LevelResourceManager::spiderSmall},
                      Kind{"spiderMedium", &LevelResourceManager::spiderMedium},
                      Kind{"spiderLarge", &LevelResourceManager::spiderLarge},
                      Kind{"spiderXLarge", &LevelResourceManager::spiderXLarge},
                      Kind{"monsterSmall", &LevelResourceManager::monsterSmall},
                      Kind{"monsterMedium", &LevelResourceManager::monsterMedium},
                      Kind{"monsterLarge", &LevelResourceManager::monsterLarge},
                      Kind{"monsterXLarge", &LevelResourceManager::monsterXLarge},
                      Kind{"spiderShotBirthMutant", &LevelResourceManager::spiderShotBirthMutant},
                      Kind{"spiderDividedMutant", &LevelResourceManager::spiderDividedMutant}),
    [](const ::testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

}  // namespace

// One frame of a crowd of small spiders chasing the survivor around the field: their per-frame
// steps (follow, the run or attack choice, the slot ring), their navigation agents in the
// crowd, animation and sound, with the real enemy templates. The survivor walks a circle so
// that the crowd keeps moving; it does not die.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/GameController.h"
#include "content/enemies/EnemyContent.h"
#include "enemies/EnemyController.h"
#include "engine/World.h"
#include "engine/navigation/Navigation.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double WARM_UP_SECONDS = 5.0;  // the crowd gathers around the survivor
constexpr float CIRCLE_RADIUS = 12.0f;   // of the survivor's walk, world units
constexpr float CIRCLE_TURN = 0.25f;     // radians per second: about 3 units per second
const engine::Vector3 FIELD_CENTRE{82.0f, 0.0f, 0.0f};

struct CrowdGame {
    explicit CrowdGame(int enemies) {
        engine::GameObject* scene = world.createObject("gameScene");
        engine::GameObject* control = world.createObject("gameController", scene);
        control->setTag("GameController");
        auto* resources = control->addComponent<LevelResourceManager>();
        engine::GameObject* playfield = world.createObject("game", scene);
        survivor = world.createObject("survivor", scene);
        survivor->setTag("Player");
        survivor->addComponent<PlayerController>();
        auto* health = survivor->addComponent<PlayerHealth>();
        health->startingHealth = 1 << 30;
        health->initializeHealth();
        addAttackSlots(world, survivor);
        auto* controller = control->addComponent<GameController>();
        controller->game = playfield;
        controller->player = survivor;
        controller->setSpeed(0.7f);
        buildEnemyTemplates(world, *resources);
        world.system<engine::Navigation>().buildNavMesh(playfieldNavigation());
        ScenarioEnemyCreator creator(playfield, survivor);
        for (int i = 0; i < enemies; ++i)
            creator.createEnemy(resources->spiderSmall, i);
        while (world.time() < WARM_UP_SECONDS)
            frame();
    }

    void frame() {
        const float a = static_cast<float>(world.time()) * CIRCLE_TURN;
        survivor->transform().setPosition(
            FIELD_CENTRE + engine::Vector3{std::sin(a), 0.0f, std::cos(a)} * CIRCLE_RADIUS);
        world.step(FRAME_SECONDS);
    }

    engine::World world{7};
    engine::GameObject* survivor = nullptr;
};

void BM_EnemyCrowdFrame(benchmark::State& state) {
    CrowdGame game(static_cast<int>(state.range(0)));
    for (auto _ : state)
        game.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["enemies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EnemyCrowdFrame)->Arg(25)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// A whole game frame of the real game: the content scene, a survivor standing in the middle of
// the playing area, N live enemies spread around it chasing through the attack slots and 20
// nests (their breeding held back so the count stays N). The survivor's health is kept up so
// the game runs on. Time is one frame's world.step(1/60), after 10 s of chasing; us_per_enemy
// is the median frame per live enemy, navigating the live enemies that stand on the mesh and
// are moved by the crowd. The crowd's work runs on `threads` threads (1: the whole frame on
// one core). Target: at most 0.5 us per enemy on one core from 1,000 to 10,000 enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <stdlib.h>

#include "TimedFrames.h"
#include "app/AppController.h"
#include "app/GameController.h"
#include "content/GameContent.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "scenarios/GameScenario.h"
#include "scenarios/LevelResourceManager.h"
#include "scenarios/ScenarioEnemyCreator.h"

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int WARM_UP_FRAMES = 600;
constexpr int NESTS = 20;
constexpr float HELD_BACK = 1e9f;  // seconds between a benchmark nest's spiders

// Places the crowd and the nests, and nothing else.
class CrowdScenario : public GameScenario {
  public:
    CrowdScenario(GameController* gameController, engine::GameObject* gameRoot,
                  engine::GameObject* survivor, int enemies)
        : GameScenario(gameController, gameRoot, survivor, progress::GameLevel::SURVIVAL, 0),
          enemies_(enemies) {}

    void startScenarioSpecificSteps() override {
        engine::Random& random = player->world()->random();
        LevelResourceManager& resources = *LevelResourceManager::Instance;
        const engine::Vector3 centre = player->transform().position();
        for (int i = 0; i < enemies_; ++i) {
            const float d = random.range(6.0f, 40.0f);
            const float heading = random.range(0.0f, 360.0f);
            engine::Vector3 at = centre + d * engine::directionFromHeading(heading);
            at.x = std::clamp(at.x, 24.0f, 140.0f);
            at.z = std::clamp(at.z, -58.0f, 58.0f);
            enemyCreator->createEnemyFromTemplate(resources.spiderSmall, at);
        }
        for (int i = 0; i < NESTS; ++i) {
            auto nest = enemyCreator->createNest({resources.spiderSmall});
            if (nest) {
                nest->enemyCreationRateMin = HELD_BACK;
                nest->enemyCreationRateMax = HELD_BACK;
                nest->firstEnemyTime = HELD_BACK;
            }
        }
    }

  private:
    int enemies_;
};

void BM_GameFrame(benchmark::State& state) {
    const auto enemies = static_cast<int>(state.range(0));
    const auto threads = static_cast<int>(state.range(1));
    std::string dir = (std::filesystem::temp_directory_path() / "zerathon-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::Application::setDataDirectoryOverride(dir);
    progress::GameData::loadedGame.reset();
    {
        engine::World world(1);
        world.system<engine::Input>().setScreenSize(1280, 720);
        content::GameContent game = content::buildGame(world);
        auto& navigation = world.system<engine::Navigation>();
        engine::CrowdSettings crowd = navigation.crowdSettings();
        crowd.workerThreads = threads;
        navigation.setCrowdSettings(crowd);
        world.step(FRAME);  // the start-up: profile, main menu
        engine::Log::setEnabled(false);
        game.app->startGame();
        game.gameController->initializeGame(std::make_shared<CrowdScenario>(
            game.gameController, game.playfield, game.player, enemies));
        PlayerHealth& health = *game.survivor.health;
        auto& events = world.system<engine::EventSystem>();
        const auto frame = [&] {
            health.currentHealth = health.startingHealth;
            events.process();
            world.step(FRAME);
        };
        for (int f = 0; f < WARM_UP_FRAMES; ++f)
            frame();

        std::vector<double> frames = timeFrames(state, frame, [](size_t) {});
        std::sort(frames.begin(), frames.end());
        int live = 0, navigating = 0;
        for (const auto& child : game.playfield->children()) {
            const auto* e = child->getComponent<EnemyController>();
            if (e == nullptr || !e->isAlive) continue;
            ++live;
            const auto* agent = child->getComponent<engine::NavMeshAgent>();
            if (agent != nullptr && agent->isOnNavMesh()) ++navigating;
        }
        state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
        state.counters["p90_ms"] = frames[frames.size() * 9 / 10] * 1e3;
        state.counters["live_enemies"] = live;
        state.counters["navigating"] = navigating;
        state.counters["us_per_enemy"] = frames[frames.size() / 2] * 1e6 / std::max(1, live);
    }
    progress::GameData::loadedGame.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"enemies", "threads"})
    ->ArgsProduct({{100, 200, 500, 1000, 2000, 4000, 8000, 10000}, {1}})
    ->ArgsProduct({{2000, 4000, 10000}, {2, 15}})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The boss step of episode 10's last mission, the campaign's largest crowd: the real mission
// played by the autoplay's bot (a survivor that takes no damage, armed like a player at episode
// 10) through its wave until the boss step has begun and its message has been read; from there
// every frame of a minute of game time is one iteration, world.step(1/60) on one core. The
// crowd then holds the boss table, the two nests' mutants and every generation the bot's shots
// and kills bring out of them, while the mission's watch walks all of them once a second.
// rush_nests 1: the bot runs for the nests as an untouchable survivor does; 0: it keeps to its
// cautious play and the nests breed on; after_s is the game time played untimed after the
// boss message before the timed minute, for the larger crowd to gather.
// live_enemies is the mean live count over the timed frames, peak_enemies the highest;
// us_per_enemy is the median of each frame's time divided by that frame's live count, and
// peak_us_per_enemy the same over the frames within a tenth of the peak: set against
// bench_game_frame's us_per_enemy, a cost growing with the square of the crowd would show here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <stdlib.h>

#include "TimedFrames.h"
#include "app/AppController.h"
#include "app/ApplicationRun.h"
#include "app/GameController.h"
#include "app/PopupMessageManager.h"
#include "autoplay/AutoplayRunner.h"
#include "autoplay/SurvivorBot.h"
#include "content/GameContent.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "scenarios/EpisodeWithEnemyBase.h"

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int TIMED_FRAMES = 3600;       // a minute of the boss step
constexpr double WAVE_LIMIT = 1800.0;    // game seconds the wave may take to reach the boss step
constexpr int LOOK_FRAMES = 30;          // frames the bot reads a message before its OK
constexpr int UNTOUCHABLE = 1000000000;  // the survivor's health, topped up every frame

void BM_BossStep(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zerathon-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    startNewApplicationRun(dir);
    {
        engine::World world(1);
        world.system<engine::Input>().setScreenSize(1280, 720);
        content::GameContent game = content::buildGame(world);
        auto& navigation = world.system<engine::Navigation>();
        engine::CrowdSettings crowd = navigation.crowdSettings();
        crowd.workerThreads = 1;
        navigation.setCrowdSettings(crowd);
        auto& events = world.system<engine::EventSystem>();
        auto& input = world.system<engine::Input>();
        autoplay::SurvivorBot bot(world, game);
        bot.setCampaignPlay(true);
        bot.setFearless(state.range(0) == 1);
        PlayerHealth& health = *game.survivor.health;
        const PopupMessageManager& popups = *game.popups;
        int messageFrames = 0;
        const auto frame = [&] {
            input.beginFrame();
            health.currentHealth = UNTOUCHABLE;
            bot.play();
            const bool message =
                popups.popupMessagePanelCanvas->activeInHierarchy() && popups.okCanvas->enabled();
            messageFrames = message ? messageFrames + 1 : 0;
            if (messageFrames > LOOK_FRAMES) {
                game.popups->okButtonClicked();
                messageFrames = 0;
            }
            events.process();
            world.step(FRAME);
        };
        world.step(FRAME);  // the start-up: profile, main menu
        engine::Log::setEnabled(false);
        autoplay::armLikeAPlayerAt(*progress::GameData::loadedGame, progress::GameLevel::EPISODE10,
                                   9);
        game.app->startEpisodeGame(progress::GameLevel::EPISODE10, 9);
        const auto* mission =
            dynamic_cast<const EpisodeWithEnemyBase*>(game.gameController->scenario.get());
        if (mission == nullptr) {
            state.SkipWithError("episode 10's last mission did not start");
            return;
        }
        const auto waveFrames = static_cast<int>(WAVE_LIMIT / FRAME);
        for (int f = 0; f < waveFrames && !mission->bossStepStarted; ++f)
            frame();
        while (mission->bossStepStarted && popups.popupMessagePanelCanvas->activeInHierarchy())
            frame();
        if (!mission->bossStepStarted) {
            state.SkipWithError("the wave did not reach the boss step");
            return;
        }
        const auto untimedFrames = static_cast<int>(static_cast<double>(state.range(1)) / FRAME);
        for (int f = 0; f < untimedFrames; ++f)
            frame();

        std::vector<int> live;
        const std::vector<double> frames =
            timeFrames(state, frame, [&](size_t) { live.push_back(bot.census().enemies); });
        const int peak = *std::max_element(live.begin(), live.end());
        std::vector<double> perEnemy, atPeak;
        double liveSum = 0.0;
        for (size_t i = 0; i < frames.size(); ++i) {
            liveSum += live[i];
            if (live[i] == 0) continue;
            const double us = frames[i] * 1e6 / live[i];
            perEnemy.push_back(us);
            if (live[i] * 10 >= peak * 9) atPeak.push_back(us);
        }
        const auto median = [](std::vector<double>& v) {
            if (v.empty()) return 0.0;
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_ms"] = sorted[sorted.size() / 2] * 1e3;
        state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10] * 1e3;
        state.counters["live_enemies"] = liveSum / static_cast<double>(frames.size());
        state.counters["peak_enemies"] = peak;
        state.counters["us_per_enemy"] = median(perEnemy);
        state.counters["peak_us_per_enemy"] = median(atPeak);
    }
    engine::Application::setDataDirectoryOverride({});
    progress::GameData::loadedGame.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_BossStep)
    ->ArgNames({"rush_nests", "after_s"})
    ->Args({1, 0})
    ->Args({0, 240})
    ->Iterations(TIMED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Loading and saving a full profile (every mission played, every weapon owned): the format
// alone, and the file as the game reads and writes it (atomic save with flushes to disk).
// Target: each under 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "progress/GameData.h"
#include "progress/ProfileFormat.h"

using namespace progress;

namespace {

GameData fullProfile() {
    GameData g;
    g.fileVersion = "1.0.4";
    g.highScore = 987654;
    g.highTime = 4321;
    g.maxNumOfKill = 2345;
    g.numOfGold = 123456;
    g.numOfCrystal = 78;
    g.last1FreeCrystalDate = "20240302";
    g.last2FreeCrystalDate = "20240301";
    g.achievements->level = GameLevel::EPISODE10;
    g.achievements->levelPart = 9;
    int n = 1;
    // The counter rises in the accuracy line, the last to use it, so all four values of an entry
    // share one n: the first entry gets score 1000, time 61, 11 kills and accuracy 0.505, the
    // second 2000, 62, 12 and 0.51.
    for (LevelBestScore& s : g.achievements->levelScores) {
        s.score = 1000 * n;
        s.time = 60 + n;
        s.numOfKill = 10 + n;
        s.accuracy = 0.5f + 0.005f * static_cast<float>(n++);
    }
    g.weapons->addWeapon(WeaponType::AK47);
    g.weapons->addWeapon(WeaponType::UZI);
    g.weapons->addWeapon(WeaponType::NONE);
    for (GameData::WeaponData& w : g.weapons->weaponAchievementList)
        w.ammoLevel = 5;
    return g;
}

// A data directory of its own for the file benchmarks.
class DataDirectory {
  public:
    DataDirectory() {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/zerathon-bench-XXXXXX";
        path_ = ::mkdtemp(pattern);
        // Set before the save below, which would otherwise write this made-up profile to the usual
        // data directory.
        engine::Application::setDataDirectoryOverride(path_);
        engine::Log::setEnabled(false);
        GameData::loadedGame = std::make_shared<GameData>(fullProfile());
        (void)GameData::Save();
    }
    // The override and the loaded profile are global, so both are dropped here for the next
    // benchmark; logging stays off.
    ~DataDirectory() {
        engine::Application::setDataDirectoryOverride({});
        GameData::loadedGame.reset();
        std::filesystem::remove_all(path_);
    }

  private:
    std::filesystem::path path_;
};

void readProfile(benchmark::State& state) {
    // Prepared outside the loop, so only the parsing is timed.
    const std::vector<std::uint8_t> bytes = ProfileFormat::writeGameData(fullProfile()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileFormat::readGameData(bytes));
    // Adds a throughput figure: 100 passes over 2000 bytes count as 200000 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void writeProfile(benchmark::State& state) {
    const GameData profile = fullProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileFormat::writeGameData(profile));
}

void loadProfileFile(benchmark::State& state) {
    // Must live through the whole loop: Load reads the file its constructor saved, and its
    // destructor deletes it.
    const DataDirectory directory;
    for (auto _ : state) {
        GameData::Load();
        benchmark::DoNotOptimize(GameData::loadedGame.get());
    }
}

void saveProfileFile(benchmark::State& state) {
    const DataDirectory directory;
    for (auto _ : state)
        benchmark::DoNotOptimize(GameData::Save());
}

}  // namespace

// In microseconds the target of 1 ms reads as 1000.
BENCHMARK(readProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(writeProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadProfileFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveProfileFile)->Unit(benchmark::kMicrosecond);

// The game's pictures at start-up: painting every one of them, against reading them back from the
// file a run keeps of them (the file as the game reads it, and the unpacking alone). Target: the
// kept file read in under a tenth of the painting's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/Pictures.h"
#include "art/ProceduralTextures.h"
#include "engine/World.h"
#include "engine/render/RenderResources.h"
#include "frontend/TextureCache.h"

namespace {

constexpr uint64_t STAMP = 42;

void paint(engine::RenderResources& resources) {
    art::installTextures(resources);
    art::installPictures(resources);
}

std::vector<uint8_t> packedPictures() {
    engine::World world(1);
    auto& resources = world.system<engine::RenderResources>();
    paint(resources);
    return frontend::pictures::pack(STAMP, resources);
}

void BM_PaintEveryPicture(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(1);
        auto& resources = world.system<engine::RenderResources>();
        paint(resources);
        benchmark::DoNotOptimize(resources.textureNames().size());
    }
}
BENCHMARK(BM_PaintEveryPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnpackKeptPictures(benchmark::State& state) {
    const std::vector<uint8_t> packed = packedPictures();
    for (auto _ : state) {
        engine::World world(1);
        auto& resources = world.system<engine::RenderResources>();
        benchmark::DoNotOptimize(frontend::pictures::unpack(packed, STAMP, resources));
    }
    state.counters["MB"] = static_cast<double>(packed.size()) / (1 << 20);
}
BENCHMARK(BM_UnpackKeptPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadKeptPicturesFile(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zerathon-bench-pictures-" + std::to_string(getpid()));
    if (!frontend::pictures::save(file, packedPictures())) {
        state.SkipWithError("the pictures cannot be written");
        return;
    }
    for (auto _ : state) {
        engine::World world(1);
        auto& resources = world.system<engine::RenderResources>();
        benchmark::DoNotOptimize(frontend::pictures::load(file, STAMP, resources));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadKeptPicturesFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

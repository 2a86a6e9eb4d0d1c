// The render demo runs headless: everything it shows names art that exists, its crowd runs,
// bites and dies, and a seed replays the same scene.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "art/DemoScene.h"
#include "art/Pictures.h"
#include "art/ProceduralTextures.h"
#include "art/models/ModelLibrary.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ScriptedPose.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using engine::Motion;

namespace {

// One step is a sixtieth of a second, so the 600 steps of the first test cover 10 s of game time
// and the 240 of the second cover 4 s.
constexpr double FRAME = 1.0 / 60.0;

// Where every drawn object stands, in the render list's order.
std::vector<engine::Vector3> places(engine::World& world) {
    std::vector<engine::Vector3> out;
    // The positions keep the list's order, so two runs that draw the same objects in a different
    // order, or a different number of them, do not compare equal.
    for (const engine::MeshRenderer* r : world.system<engine::RenderScene>().renderers())
        out.push_back(r->transform().position());
    return out;
}

}  // namespace

TEST(DemoScene, ShowsOnlyArtThatExistsAndItsCrowdRunsBitesAndDies) {
    engine::World world(7);
    auto& resources = world.system<engine::RenderResources>();
    // The names looked up below resolve against these resources, so both sets are installed before
    // the scene is built. The replay test skips this because it compares positions only.
    art::installTextures(resources);
    art::installPictures(resources);
    const art::ModelLibrary library;
    const art::DemoSceneStats stats = art::buildDemoScene(world, 40);
    EXPECT_EQ(stats.enemies, 40);

    std::set<Motion> seen;
    for (int frame = 0; frame < 600; ++frame) {
        world.step(FRAME);
        // The whole list is checked again after each step, which also covers objects that appear,
        // or change mesh or texture, part way through the run.
        for (const engine::MeshRenderer* r : world.system<engine::RenderScene>().renderers()) {
            ASSERT_NE(library.find(r->mesh), nullptr) << r->mesh;
            if (!r->material.mainTexture.empty()) {
                EXPECT_NE(resources.texture(r->material.mainTexture), nullptr)
                    << r->material.mainTexture;
            }
            // Motions gather over the whole run, so the three required ones need not be on screen
            // in the same frame.
            if (const auto* pose = r->gameObject().getComponent<engine::ScriptedPose>())
                seen.insert(pose->motion);
        }
    }
    for (const Motion motion : {Motion::MOVE_FORWARD, Motion::ATTACK, Motion::DIE})
        EXPECT_TRUE(seen.count(motion)) << static_cast<int>(motion);

    std::vector<engine::Graphic*> graphics;
    world.system<engine::EventSystem>().collectGraphics(graphics);
    // Without this check an empty list would let the loop below pass having examined nothing.
    EXPECT_FALSE(graphics.empty());
    for (const engine::Graphic* g : graphics) {
        const auto* image = g->gameObject().getComponent<engine::Image>();
        if (image != nullptr && !image->sprite.empty()) {
            EXPECT_NE(resources.texture(image->sprite), nullptr) << image->sprite;
        }
    }
}

TEST(DemoScene, ASeedReplaysTheSameScene) {
    const auto run = [](uint64_t seed) {
        engine::World world(seed);
        art::buildDemoScene(world, 30);
        for (int frame = 0; frame < 240; ++frame)
            world.step(FRAME);
        return places(world);
    };
    const std::vector<engine::Vector3> first = run(3);
    EXPECT_EQ(run(3), first);
    // A scene that ignored its seed would pass the line above; a second seed has to give different
    // places.
    EXPECT_NE(run(4), first);
}

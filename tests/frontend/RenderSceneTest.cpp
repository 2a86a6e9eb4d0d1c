// The rendering data: which renderers and camera the frontend sees as objects come and go,
// and materials' named colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

using namespace engine;

namespace {

// Switches objects and components on and off, copies and destroys them, and after the changes asks
// the world's RenderScene which renderers and which camera it now holds. The steps within a test
// build on one another, so the expected counts depend on their order. The renderer list is fetched
// afresh at each look and searched by address. Materials are checked on their own, without a
// world.
bool listed(World& world, MeshRenderer* r) {
    const auto& all = world.system<RenderScene>().renderers();
    return std::find(all.begin(), all.end(), r) != all.end();
}

}  // namespace

TEST(RenderScene, ListsExactlyTheActiveEnabledRenderers) {
    World world;
    GameObject* parent = world.createObject("parent");
    auto* a = world.createObject("a", parent)->addComponent<MeshRenderer>("cube");
    auto* b = world.createObject("b")->addComponent<MeshRenderer>("cube");
    auto* c = world.createObject("c")->addComponent<MeshRenderer>("cube");
    EXPECT_EQ(world.system<RenderScene>().renderers().size(), 3u);

    // Two ways off the list: a goes with its parent, b by its own switch, while c stays to show
    // that the others are left alone.
    parent->setActive(false);
    b->setEnabled(false);
    EXPECT_FALSE(listed(world, a));
    EXPECT_FALSE(listed(world, b));
    EXPECT_TRUE(listed(world, c));
    parent->setActive(true);
    b->setEnabled(true);
    EXPECT_TRUE(listed(world, a) && listed(world, b) && listed(world, c));

    // A template is never drawn; each copy is drawn on its own and leaves when destroyed.
    GameObject* prefab = world.createTemplate("enemy");
    prefab->addComponent<MeshRenderer>("survivor")->heldMesh = "heldUzi";
    GameObject* first = world.instantiate(*prefab);
    GameObject* second = world.instantiate(*prefab);
    EXPECT_EQ(second->getComponent<MeshRenderer>()->heldMesh, "heldUzi");  // copies what it holds
    // a, b, c and the two copies; the template would have made it six.
    EXPECT_EQ(world.system<RenderScene>().renderers().size(), 5u);
    world.destroy(first);
    world.destroy(b->gameObject().parent() == nullptr ? &b->gameObject() : nullptr);
    // The list is looked at only after a step, by which time the destroyed objects must be gone.
    world.step(0.016);
    // Five less the first copy and b.
    EXPECT_EQ(world.system<RenderScene>().renderers().size(), 3u);
    EXPECT_TRUE(listed(world, second->getComponent<MeshRenderer>()));
    EXPECT_TRUE(listed(world, a) && listed(world, c));
}

TEST(RenderScene, DrawsThroughTheFirstActiveCamera) {
    World world;
    auto* main = world.createObject("main")->addComponent<Camera>();
    auto* other = world.createObject("other")->addComponent<Camera>();
    EXPECT_EQ(world.system<RenderScene>().mainCamera(), main);
    main->gameObject().setActive(false);
    EXPECT_EQ(world.system<RenderScene>().mainCamera(), other);
    main->gameObject().setActive(true);
    // Coming back puts main behind other: the order is that of activation, not of creation.
    EXPECT_EQ(world.system<RenderScene>().mainCamera(), other);
    // Disabling the component alone, with its object still active, is enough to hand over to the
    // next camera.
    other->setEnabled(false);
    EXPECT_EQ(world.system<RenderScene>().mainCamera(), main);
}

TEST(Material, NamedColoursWithTheMainColourUnderColor) {
    Material m({0.5f, 0.5f, 0.5f, 1.0f}, "groundRock");
    EXPECT_EQ(m.getColor(Material::COLOR), Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    // Setting the colour by this name must change the color member itself, not a separate entry.
    m.setColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(m.color, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(m.hasColor("_EmissionColor"));
    // A name that was never set reads as opaque white, so only hasColor() can tell it from a white
    // that was set.
    EXPECT_EQ(m.getColor("_EmissionColor"), Vector4(1.0f));
    m.setColor("_EmissionColor", {1.0f, 0.0f, 0.0f, 1.0f});
    // A second set under the same name replaces the first.
    m.setColor("_EmissionColor", {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(m.getColor("_EmissionColor"), Vector4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.color, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.mainTexture, "groundRock");
}

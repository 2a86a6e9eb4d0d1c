// The still models: the nest, shots, pickups, the ground and a plain cube. Glows are flat
// additive halos that read well from above.

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "art/ArtNames.h"
#include "art/models/MeshBuilder.h"
#include "art/models/ModelLibrary.h"

namespace art {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;
using Action = PoseInput::Action;

namespace {

// A flat glowing halo of half size (x, z) at height y.
int addGlow(ModelLibrary& library, float halfX, float halfZ, float y) {
    // The quad is built with half size 1 and stretched to the wanted half sizes, with y left
    // unscaled so that the height stays as given. No colour is set here: callers colour the halo
    // through the tint of its instance.
    MeshBuilder b;
    b.setTransform(glm::scale(Matrix4(1.0f), Vector3{halfX, 1.0f, halfZ}));
    b.groundQuad(1.0f, y);
    PartMesh glow{b.build(), std::string(TEXTURE_GLOW), true};
    glow.data.emissive = true;
    return library.addMesh(std::move(glow));
}

// Wraps a fixed list of parts as a model. The list moves into the pose function, which copies it
// to the end of `out` on each call and ignores the pose, so action, time and lod change nothing. A
// shadow of 0 means none.
Model still(std::vector<PartInstance> parts, float shadow) {
    Model model;
    model.pose = [parts = std::move(parts)](const PoseInput&, std::vector<PartInstance>& out) {
        out.insert(out.end(), parts.begin(), parts.end());
    };
    model.shadowRadius = shadow;
    return model;
}

// Makes three meshes, since the mound is lit, the openings are emissive and the halo is additive,
// and those settings hold for a whole mesh. The pose function then moves and tints them
// separately.
void addNest(ModelLibrary& library) {
    MeshBuilder b;
    b.setColor(0.3f, 0.17f, 0.22f);
    b.ellipsoid({0.0f, 0.2f, 0.0f}, {1.7f, 1.1f, 1.7f}, 9, 4, 0.18f, 11);
    b.setColor(0.42f, 0.26f, 0.3f);
    b.ellipsoid({0.9f, 0.15f, 0.9f}, {0.7f, 0.5f, 0.7f}, 6, 3, 0.2f, 12);
    b.ellipsoid({-1.0f, 0.1f, 0.5f}, {0.6f, 0.45f, 0.6f}, 6, 3, 0.2f, 13);
    b.ellipsoid({-0.3f, 0.1f, -1.1f}, {0.65f, 0.4f, 0.65f}, 6, 3, 0.2f, 14);
    b.setColor(0.85f, 0.8f, 0.6f);
    // Five small lumps ring the mound at radius 1.8, just outside its 1.7. Steps of 1.3 radians
    // from 0.4 put the last at 5.6, so they go nearly once around without meeting the first.
    for (int i = 0; i < 5; ++i) {
        const float a = 1.3f * static_cast<float>(i) + 0.4f;
        b.ellipsoid({std::cos(a) * 1.8f, 0.12f, std::sin(a) * 1.8f}, {0.2f, 0.16f, 0.26f}, 5, 2);
    }
    const int mound = library.addMesh({b.build(), {}, false});

    // Glowing openings on the mound's surface, where the spiders come out.
    b.setColor(1.0f, 0.62f, 0.2f);
    // These repeat the centre and radii of the main mound above and must change with it, or the
    // openings would float or sink.
    const Vector3 centre{0.0f, 0.2f, 0.0f}, radii{1.7f, 1.1f, 1.7f};
    const Vector3 openings[] = {{0.0f, 1.0f, 0.0f},
                                {0.7f, 0.6f, -0.5f},
                                {-0.65f, 0.65f, -0.3f},
                                {0.2f, 0.55f, 0.8f},
                                {-0.5f, 0.4f, 0.75f}};
    for (const Vector3& direction : openings) {
        // A unit direction times the radii gives a point on the ellipsoid, and 1.08 pushes it
        // slightly out so the opening is not buried. Straight up, that is 0.2 + 1.1 * 1.08, about
        // 1.39, where the smooth top would be 1.3.
        const Vector3 d = glm::normalize(direction);
        const Vector3 onSurface = centre + d * radii * 1.08f;
        b.ellipsoid(onSurface, {0.3f, 0.14f, 0.3f}, 6, 2);
    }
    PartMesh glowing{b.build(), {}, false};
    glowing.data.emissive = true;
    const int holesMesh = library.addMesh(std::move(glowing));
    const int halo = addGlow(library, 2.6f, 2.6f, 0.05f);

    Model model;
    model.pose = [mound, holesMesh, halo](const PoseInput& pose, std::vector<PartInstance>& out) {
        const bool dying = pose.action == Action::DEATH;
        // Breathing stretches the nest upward while narrowing it by half as much on each side,
        // which nearly keeps its volume: at the peak 1.05 * 0.975 * 0.975 is about 0.998. A dying
        // nest holds still.
        const float breath = dying ? 0.0f : 0.05f * std::sin(pose.clock * 2.2f);
        const Matrix4 body = glm::scale(
            Matrix4(1.0f), Vector3{1.0f - breath * 0.5f, 1.0f + breath, 1.0f - breath * 0.5f});
        // The glow follows the same sine as the breath, between 0.7 and 1, so the nest is
        // brightest when tallest. Dying drops it to 0.2 at once.
        const float glow = dying ? 0.2f : 0.85f + 0.15f * std::sin(pose.clock * 2.2f);
        out.push_back({mound, body, Vector4{1.0f}});
        // The openings share the mound's matrix so that they stay on its surface; the halo keeps
        // the identity and lies still on the ground.
        out.push_back({holesMesh, body, Vector4{glow, glow, glow, 1.0f}});
        out.push_back({halo, Matrix4(1.0f), Vector4{0.9f * glow, 0.3f * glow, 0.1f * glow, 1.0f}});
    };
    model.shadowRadius = 0.0f;
    library.addModel(std::string(art::NEST), std::move(model));
}

}  // namespace

// Each prop follows one order: shapes into the shared builder, build(), addMesh for the index,
// then a still model that refers to that index.
void addPropModels(ModelLibrary& library) {
    addNest(library);
    MeshBuilder b;

    // Shot: a white-hot bolt in an orange halo.
    b.setColor(1.0f, 0.95f, 0.7f);
    // The bolt is long on z, the axis of forward movement in these models, and its halo is
    // stretched the same way.
    b.octahedron({0.0f, 0.0f, 0.0f}, {0.07f, 0.07f, 0.38f});
    PartMesh bolt{b.build(), {}, false};
    bolt.data.emissive = true;
    const int boltMesh = library.addMesh(std::move(bolt));
    const int shotGlow = addGlow(library, 0.35f, 0.75f, 0.0f);
    library.addModel(std::string(SHOT),
                     still({{boltMesh, Matrix4(1.0f), Vector4{1.0f}},
                            {shotGlow, Matrix4(1.0f), Vector4{1.0f, 0.6f, 0.15f, 1.0f}}},
                           0.0f));

    // Coin: an upright gold disc that shines on its own, so that it reads as gold from any side
    // and on any ground; its darker rim outlines it.
    b.setColor(1.0f, 0.84f, 0.28f);
    b.disc(0.3f, 0.07f, 10, packColor(0.72f, 0.48f, 0.06f));
    b.setColor(1.0f, 0.95f, 0.62f);
    b.box({0.0f, 0.0f, 0.0f}, {0.06f, 0.16f, 0.045f});
    PartMesh coin{b.build(), {}, false};
    coin.data.emissive = true;
    const int coinMesh = library.addMesh(std::move(coin));
    // The coin's origin is its centre, so a halo at -0.3 lies level with the bottom of a disc of
    // radius 0.3.
    const int coinGlow = addGlow(library, 0.55f, 0.55f, -0.3f);
    library.addModel(std::string(COIN),
                     still({{coinMesh, Matrix4(1.0f), Vector4{1.0f}},
                            {coinGlow, Matrix4(1.0f), Vector4{0.7f, 0.55f, 0.12f, 1.0f}}},
                           0.3f));

    // Crystal: a tall blue gem with a smaller one beside it.
    b.setColor(0.35f, 0.85f, 1.0f);
    b.octahedron({0.0f, 0.0f, 0.0f}, {0.2f, 0.42f, 0.2f});
    b.setColor(0.6f, 0.95f, 1.0f);
    b.octahedron({0.14f, -0.15f, 0.06f}, {0.1f, 0.2f, 0.1f});
    // Unlike the coin, the gem is not emissive: it takes the scene's light, and just its halo
    // glows.
    const int crystalMesh = library.addMesh({b.build(), {}, false});
    const int crystalGlow = addGlow(library, 0.6f, 0.6f, -0.35f);
    library.addModel(std::string(CRYSTAL),
                     still({{crystalMesh, Matrix4(1.0f), Vector4{1.0f}},
                            {crystalGlow, Matrix4(1.0f), Vector4{0.15f, 0.45f, 0.7f, 1.0f}}},
                           0.3f));

    // Ammo box: a crate with a lid, straps and a yellow mark; the material tints it.
    b.setColor(0.55f, 0.6f, 0.4f);
    // Box sizes are half extents. The crate reaches 0.24 up and the lid spans 0.22 to 0.32, so
    // they overlap without a gap.
    b.box({0.0f, 0.0f, 0.0f}, {0.5f, 0.24f, 0.35f});
    b.setColor(0.42f, 0.46f, 0.3f);
    b.box({0.0f, 0.27f, 0.0f}, {0.52f, 0.05f, 0.37f});
    b.setColor(0.25f, 0.25f, 0.22f);
    // The straps stand 0.01 out from the crate's front and back, which keeps their faces from
    // coinciding, and end inside the lid.
    b.box({0.3f, 0.02f, 0.0f}, {0.05f, 0.27f, 0.36f});
    b.box({-0.3f, 0.02f, 0.0f}, {0.05f, 0.27f, 0.36f});
    b.setColor(0.95f, 0.8f, 0.2f);
    // Spans 0.318 to 0.342, so the mark is sunk slightly into the lid and shows above it.
    b.box({0.0f, 0.33f, 0.0f}, {0.16f, 0.012f, 0.1f});
    const int boxMesh = library.addMesh({b.build(), {}, false});
    library.addModel(std::string(AMMO_BOX), still({{boxMesh, Matrix4(1.0f), Vector4{1.0f}}}, 0.6f));

    // Ground: a unit quad textured in world space.
    b.groundQuad(0.5f, 0.0f);
    // The half size of 0.5 makes the quad one unit wide, so an object's scale is directly the size
    // of its ground.
    PartMesh ground{b.build(), std::string(GROUND_DESERT), false};
    ground.data.worldTextureSpace = true;
    const int groundMesh = library.addMesh(std::move(ground));
    library.addModel(std::string(GROUND),
                     still({{groundMesh, Matrix4(1.0f), Vector4{1.0f}}}, 0.0f));

    b.setColor(0.7f, 0.7f, 0.7f);
    b.box({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    const int cubeMesh = library.addMesh({b.build(), {}, false});
    library.addModel(std::string(CUBE), still({{cubeMesh, Matrix4(1.0f), Vector4{1.0f}}}, 0.0f));
}

}  // namespace art

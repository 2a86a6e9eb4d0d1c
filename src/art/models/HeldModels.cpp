// The weapons in the survivor's hands: a pistol, an AK47 and an UZI, each a few boxes around
// its grip (the origin, in the right hand) with the barrel along +z. Seen from high above they
// differ by length, bulk and colour.

#include <glm/gtc/matrix_transform.hpp>

#include "art/ArtNames.h"
#include "art/models/MeshBuilder.h"
#include "art/models/ModelLibrary.h"

namespace art {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

namespace {

void addHeld(ModelLibrary& library, std::string_view name, MeshBuilder& b) {
    const int mesh = library.addMesh({b.build(), {}, false});
    Model model;
    model.pose = [mesh](const PoseInput&, std::vector<PartInstance>& out) {
        out.push_back({mesh, Matrix4(1.0f), Vector4{1.0f}});
    };
    library.addModel(std::string(name), std::move(model));
}

}  // namespace

void addHeldModels(ModelLibrary& library) {
    MeshBuilder b;
    const auto colour = [&b](const Vector3& c) { b.setColor(c.x, c.y, c.z); };
    const Vector3 metal{0.16f, 0.16f, 0.18f};

    // Pistol: a short bright slide over the hand.
    colour(Vector3{0.62f, 0.63f, 0.68f});
    b.box({0.0f, 0.07f, 0.07f}, {0.03f, 0.035f, 0.14f});
    colour(metal * 1.6f);
    b.box({0.0f, 0.0f, -0.01f}, {0.025f, 0.06f, 0.035f});
    addHeld(library, HELD_PISTOL, b);

    // AK47: a long rifle with a wooden handguard and a curved magazine.
    colour(metal);
    b.box({-0.04f, 0.08f, 0.07f}, {0.045f, 0.07f, 0.28f});
    b.box({-0.04f, 0.11f, 0.45f}, {0.022f, 0.022f, 0.12f});
    colour(Vector3{0.5f, 0.28f, 0.12f});
    b.box({-0.04f, 0.09f, 0.27f}, {0.05f, 0.05f, 0.08f});
    colour(metal * 1.8f);
    b.setTransform(glm::translate(Matrix4(1.0f), Vector3{-0.04f, 0.0f, 0.14f}));
    b.frustum(-0.15f, 0.03f, 0.04f, 0.02f, 0.03f, 0.045f, {0.0f, -0.05f});  // leans forward
    b.resetTransform();
    addHeld(library, HELD_AK47, b);

    // UZI: a stubby dark-blue box with the magazine in its grip.
    colour(Vector3{0.18f, 0.22f, 0.32f});
    b.box({0.0f, 0.09f, 0.08f}, {0.045f, 0.05f, 0.17f});
    b.box({0.0f, 0.1f, 0.29f}, {0.016f, 0.016f, 0.05f});
    colour(metal * 1.5f);
    b.box({0.0f, -0.04f, 0.0f}, {0.03f, 0.1f, 0.035f});
    addHeld(library, HELD_UZI, b);
}

}  // namespace art

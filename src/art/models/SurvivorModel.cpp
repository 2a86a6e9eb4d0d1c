// The survivor: an armoured soldier with a helmet, a glowing visor and a backpack, holding its
// weapon (the renderer's held model) at the ready along +z. Legs step in the walking direction;
// four falls for the four deaths.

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

constexpr float LEG = 0.45f;  // each part of a leg
constexpr float ARM = 0.36f;  // each part of an arm
constexpr float SIZE = 1.3f;  // the survivor stands about 2.1 units tall

struct SurvivorMeshes {
    int body, visor, thigh, shin, upperArm, forearm;
};

SurvivorMeshes buildSurvivor(ModelLibrary& library) {
    MeshBuilder b;
    SurvivorMeshes m{};
    const Vector3 armour{0.32f, 0.55f, 0.72f}, cloth{0.2f, 0.24f, 0.3f}, metal{0.16f, 0.16f, 0.18f};
    const auto colour = [&b](const Vector3& c) { b.setColor(c.x, c.y, c.z); };

    colour(cloth);
    b.box({0.0f, 0.92f, 0.0f}, {0.17f, 0.09f, 0.11f});
    colour(armour);
    b.frustum(0.98f, 0.17f, 0.12f, 1.42f, 0.24f, 0.14f);
    colour(armour * 0.7f);
    b.box({0.0f, 1.2f, -0.2f}, {0.15f, 0.17f, 0.08f});
    colour(Vector3{0.75f, 0.55f, 0.2f});
    b.box({0.0f, 1.16f, 0.13f}, {0.1f, 0.05f, 0.02f});
    colour(armour * 1.15f);
    b.ellipsoid({0.0f, 1.58f, 0.0f}, {0.14f, 0.14f, 0.15f}, 6, 3);
    m.body = library.addMesh({b.build(), {}, false});

    colour(Vector3{0.4f, 0.95f, 1.0f});
    b.box({0.0f, 1.6f, 0.13f}, {0.1f, 0.035f, 0.03f});
    PartMesh visor{b.build(), {}, false};
    visor.data.emissive = true;
    m.visor = library.addMesh(std::move(visor));

    colour(cloth);
    b.limb(4, 0.085f, 0.07f);
    m.thigh = library.addMesh({b.build(), {}, false});
    colour(metal * 1.3f);
    b.limb(4, 0.065f, 0.085f, true);
    m.shin = library.addMesh({b.build(), {}, false});
    colour(armour);
    b.limb(4, 0.065f, 0.055f);
    m.upperArm = library.addMesh({b.build(), {}, false});
    colour(cloth);
    b.limb(4, 0.05f, 0.045f, true);
    m.forearm = library.addMesh({b.build(), {}, false});
    return m;
}

// The whole body's placement in a pose: the fall turns it about its feet, the bob lifts the
// upper body.
struct Stance {
    Matrix4 root{1.0f};
    float phase = 0.0f;  // of the stride, radians
    float stride = 0.0f, bob = 0.0f, fall = 0.0f;
};

Stance stanceOf(const PoseInput& pose) {
    Stance st;
    st.phase = 2.0f * engine::PI * loopFraction(pose.time);
    switch (pose.action) {
        case Action::IDLE:
        case Action::ATTACK:
            st.bob = 0.01f * std::sin(pose.clock * 2.5f);
            break;
        case Action::MOVE:
            st.stride = pose.moveDirection.z < 0.0f ? 0.22f : 0.3f;
            st.bob = 0.04f * std::abs(std::sin(st.phase));
            break;
        case Action::DEATH:
            st.fall = smooth01(pose.time * 1.4f);
            break;
    }
    // Falls: backward, forward, to the left, to the right.
    static const Vector3 FALL_AXES[4] = {
        {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    const Vector3 axis = FALL_AXES[(pose.variant - 1) & 3];
    st.root = glm::scale(Matrix4(1.0f), Vector3{SIZE}) *
              glm::translate(Matrix4(1.0f), Vector3{0.0f, 0.1f * st.fall, 0.0f}) *
              glm::rotate(Matrix4(1.0f), 1.5f * st.fall, axis);
    return st;
}

// The right hand, at the weapon's grip; the left one holds it further forward.
Vector3 rightHand(float bob) {
    return {0.09f, 1.12f + bob, 0.38f};
}

void poseSurvivor(const SurvivorMeshes& m, const PoseInput& pose, std::vector<PartInstance>& out) {
    const Stance st = stanceOf(pose);
    const float phase = st.phase, stride = st.stride, bob = st.bob, fall = st.fall;
    const Matrix4& root = st.root;
    const Matrix4 torso = glm::translate(Matrix4(1.0f), Vector3{0.0f, bob, 0.0f});
    const Matrix4 body = root * torso;
    out.push_back({m.body, body, Vector4{1.0f}});
    out.push_back({m.visor, body, Vector4{1.0f - 0.8f * fall}});

    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        const float legPhase = phase + (side > 0 ? engine::PI : 0.0f);
        const Vector3 hip{s * 0.1f, 0.9f + bob, 0.0f};
        Vector3 foot{s * 0.13f, 0.05f, 0.0f};
        foot += pose.moveDirection * (stride * std::sin(legPhase));
        foot.y += stride > 0.0f ? std::max(0.0f, std::cos(legPhase)) * 0.16f : 0.0f;
        const Vector3 knee = middleJoint(hip, foot, LEG, Vector3{0.0f, 0.0f, 1.0f});
        out.push_back({m.thigh, root * segment(hip, knee, 1.0f), Vector4{1.0f}});
        out.push_back({m.shin, root * segment(knee, foot, 1.0f), Vector4{1.0f}});
        // Both hands on the weapon: the right one at the grip, the left one under the barrel.
        const Vector3 shoulder{s * 0.25f, 1.36f + bob, 0.0f};
        const Vector3 hand = side > 0 ? rightHand(bob) : Vector3{0.0f, 1.16f + bob, 0.62f};
        const Vector3 elbow = middleJoint(shoulder, hand, ARM, Vector3{s, -1.0f, 0.0f});
        out.push_back({m.upperArm, root * segment(shoulder, elbow, 1.0f), Vector4{1.0f}});
        out.push_back({m.forearm, root * segment(elbow, hand, 1.0f), Vector4{1.0f}});
    }
}

}  // namespace

void addSurvivorModel(ModelLibrary& library) {
    const SurvivorMeshes meshes = buildSurvivor(library);
    Model model;
    model.pose = [meshes](const PoseInput& pose, std::vector<PartInstance>& out) {
        poseSurvivor(meshes, pose, out);
    };
    model.grip = [](const PoseInput& pose) {
        const Stance st = stanceOf(pose);
        return st.root * glm::translate(Matrix4(1.0f), rightHand(st.bob));
    };
    model.shadowRadius = 0.8f;
    library.addModel(std::string(art::SURVIVOR), std::move(model));
}

}  // namespace art

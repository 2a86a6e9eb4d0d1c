// Spiders: a head, a round abdomen and eight two-part legs walking in alternating groups of
// four. One look per kind; sizes grow from small to extra large.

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

// One kind's colours, size and extras. Colours go into the meshes, so each kind needs its own set;
// scale is left to poseSpider.
struct SpiderLook {
    std::string_view name;
    float scale;
    Vector3 body, marking, legs, eyes;
    int spikes;        // cones on the abdomen
    bool glowingSacs;  // glowing egg sacs on the back
};

// Library mesh indices for one look. Far spiders use lowBody and lowLeg alone, near ones the other
// four.
struct SpiderMeshes {
    int body, eyes, upperLeg, lowerLeg, lowBody, lowLeg;
};

// Builds the meshes facing +z, with the head in front and the abdomen behind. Both body versions
// use the same centres and radii, so that a change of lod keeps the outline.
SpiderMeshes buildSpider(ModelLibrary& library, const SpiderLook& look) {
    MeshBuilder b;
    SpiderMeshes m{};
    const auto colour = [&b](const Vector3& c) { b.setColor(c.x, c.y, c.z); };

    colour(look.body * 1.1f);
    b.ellipsoid({0.0f, 0.42f, 0.2f}, {0.26f, 0.19f, 0.3f}, 6, 3);
    colour(look.legs);
    // The negative height points these two cones downward from the front of the head, as fangs.
    b.cone({0.07f, 0.34f, 0.44f}, 0.04f, -0.16f, 3);
    b.cone({-0.07f, 0.34f, 0.44f}, 0.04f, -0.16f, 3);

    colour(look.body);
    b.ellipsoid({0.0f, 0.5f, -0.42f}, {0.4f, 0.33f, 0.5f}, 7, 3, 0.08f, 7);
    colour(look.marking);
    b.ellipsoid({0.0f, 0.74f, -0.44f}, {0.13f, 0.08f, 0.26f}, 4, 2);
    // Spikes run back along the abdomen, alternating sides, in the marking colour set last. Four
    // of them stand at z -0.2, -0.325, -0.45 and -0.575. With a count of 0 the loop does not run,
    // so nothing is divided by zero.
    for (int i = 0; i < look.spikes; ++i) {
        const float z = -0.2f - 0.5f * static_cast<float>(i) / static_cast<float>(look.spikes);
        const float x = (i % 2 == 0 ? 0.18f : -0.18f);
        b.cone({x, 0.68f, z}, 0.06f, 0.28f, 3);
    }
    m.body = library.addMesh({b.build(), {}, false});

    colour(look.eyes);
    b.octahedron({0.08f, 0.5f, 0.46f}, {0.05f, 0.05f, 0.04f});
    b.octahedron({-0.08f, 0.5f, 0.46f}, {0.05f, 0.05f, 0.04f});
    // The sacs go into the eye mesh, so they share its colour and glow, fade with the eyes at
    // death and are not drawn at the far lod.
    if (look.glowingSacs) {
        b.ellipsoid({0.22f, 0.62f, -0.62f}, {0.11f, 0.11f, 0.11f}, 4, 2);
        b.ellipsoid({-0.2f, 0.66f, -0.3f}, {0.1f, 0.1f, 0.1f}, 4, 2);
        b.ellipsoid({0.0f, 0.8f, -0.55f}, {0.09f, 0.09f, 0.09f}, 4, 2);
    }
    PartMesh eyes{b.build(), {}, false};
    eyes.data.emissive = true;
    m.eyes = library.addMesh(std::move(eyes));

    // Legs are thin strips: from above they read as legs at a fraction of a tube's triangles.
    const auto leg = [&](float w0, float w1, const Vector3& c) {
        colour(c);
        b.ribbon(w0, w1);
        PartMesh mesh{b.build(), {}, false};
        // A strip has no thickness, so it must be drawn from both sides or it could vanish when
        // seen from behind.
        mesh.data.doubleSided = true;
        return library.addMesh(std::move(mesh));
    };
    // The upper strip ends at the 0.035 where the lower one begins, so the knee has no step, and
    // the lower one narrows to a point. The far leg is a single strip with a shade between the
    // two.
    m.upperLeg = leg(0.05f, 0.035f, look.legs);
    m.lowerLeg = leg(0.035f, 0.0f, look.legs * 0.8f);
    m.lowLeg = leg(0.045f, 0.0f, look.legs * 0.9f);

    colour(look.body * 1.1f);
    b.ellipsoid({0.0f, 0.42f, 0.2f}, {0.26f, 0.19f, 0.3f}, 5, 2);
    colour(look.body);
    b.ellipsoid({0.0f, 0.5f, -0.42f}, {0.4f, 0.33f, 0.5f}, 6, 3);
    m.lowBody = library.addMesh({b.build(), {}, false});
    return m;
}

// Sets the movement amounts for the action, places the body, then derives each leg from its hip
// and foot. Legs are computed in unscaled space and multiplied by root when appended.
void poseSpider(const SpiderMeshes& m, float scale, const PoseInput& pose,
                std::vector<PartInstance>& out) {
    const Matrix4 root = glm::scale(Matrix4(1.0f), Vector3{scale});
    float bob = 0.0f, lunge = 0.0f, pitch = 0.0f, drop = 0.0f, splay = 0.0f, stride = 0.0f;
    float frontRaise = 0.0f;
    Vector4 tint{1.0f};
    const float cycle = loopFraction(pose.time);
    switch (pose.action) {
        case Action::IDLE:
            bob = 0.015f * std::sin(pose.clock * 3.0f);
            break;
        case Action::MOVE:
            stride = 0.2f;
            // The sine runs twice per cycle and its absolute value doubles that, so the body rises
            // four times in each walking cycle.
            bob = 0.03f * std::abs(std::sin(cycle * 4.0f * engine::PI));
            break;
        case Action::ATTACK: {
            const float strike = std::sin(engine::PI * cycle);
            // Squaring makes the lunge lag behind the raised front: at a quarter of the cycle
            // strike is 0.71 but the lunge 0.11, half of its full 0.22.
            lunge = 0.22f * strike * strike;
            pitch = 0.35f * strike;
            frontRaise = strike;
            break;
        }
        case Action::DEATH: {
            // Takes the unwrapped time so that the spider stays down once the clip has ended. The
            // collapse is complete at a time of 0.625, with the hips lowered from 0.42 to 0.12.
            const float d = smooth01(pose.time * 1.6f);
            drop = 0.3f * d;
            splay = d;
            tint = Vector4{1.0f - 0.35f * d, 1.0f - 0.35f * d, 1.0f - 0.35f * d, 1.0f};
            break;
        }
    }
    // The body turns about the hips, nose up during a bite.
    const Vector3 pivot{0.0f, 0.42f, 0.1f};
    const Matrix4 body = root * glm::translate(Matrix4(1.0f), Vector3{0.0f, bob - drop, lunge}) *
                         glm::translate(Matrix4(1.0f), pivot) *
                         glm::rotate(Matrix4(1.0f), -pitch, Vector3{1.0f, 0.0f, 0.0f}) *
                         glm::translate(Matrix4(1.0f), -pivot);
    if (pose.lod > 0) {
        out.push_back({m.lowBody, body, tint});
    } else {
        out.push_back({m.body, body, tint});
        out.push_back({m.eyes, body, Vector4{1.0f, 1.0f, 1.0f, 1.0f} * (1.0f - splay)});
    }
    static constexpr float ANGLES[4] = {0.9f, 0.3f, -0.28f, -0.82f};  // outward, radians from x
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 4; ++k) {
            const float s = static_cast<float>(side);
            const Vector3 hipLocal{s * 0.16f, 0.42f, 0.3f - static_cast<float>(k) * 0.1f};
            // The body matrix already contains the scale, so the hip is divided back to unscaled
            // space; otherwise root would scale it twice. This works because root is a uniform
            // scale with no translation.
            const Vector3 hip = Vector3(body * glm::vec4(hipLocal, 1.0f)) / scale;
            const Vector3 outward{s * std::cos(ANGLES[k]), 0.0f, std::sin(ANGLES[k])};
            // Neighbouring legs and legs facing each other fall into different groups. On the left
            // k 0 and 2 are in group A, on the right k 1 and 3, which puts four legs in each half
            // of the gait.
            const bool groupA = (k + (side > 0 ? 1 : 0)) % 2 == 0;
            const float phase = 2.0f * engine::PI * cycle + (groupA ? 0.0f : engine::PI);
            // Raised just while the sine below is growing, so a foot lifts on its way along the
            // move direction and drags back on the ground.
            const float lift = stride > 0.0f ? std::max(0.0f, std::cos(phase)) * 0.16f : 0.0f;
            // Starts from the resting hip, not the moved one, so the feet stay planted while the
            // body bobs, lunges or sinks. In death they slide out by 15 percent.
            Vector3 foot = hipLocal + outward * (1.0f + 0.15f * splay);
            foot += pose.moveDirection * (stride * std::sin(phase));
            // Replaces the hip height carried over from hipLocal, putting the foot at ground level
            // plus its lift.
            foot.y = lift;
            // The knee sits 40 percent of the way to the foot and 0.34 higher, sinking to about
            // 0.1 in death. Part lengths are not fixed: segment() stretches the strips to fit.
            Vector3 knee = hip + (foot - hip) * 0.4f +
                           Vector3{0.0f, 0.34f * (1.0f - 0.7f * splay) + lift * 0.4f, 0.0f};
            // Just the front pair rises in an attack. At full strike its feet are 0.35 above and
            // 0.55 ahead of the hips.
            if (k == 0 && frontRaise > 0.0f) {
                foot = glm::mix(foot, hip + Vector3{s * 0.25f, 0.35f, 0.55f}, frontRaise);
                knee = glm::mix(knee, hip + Vector3{s * 0.3f, 0.55f, 0.25f}, frontRaise);
            }
            if (pose.lod > 0) {
                out.push_back({m.lowLeg, root * segment(hip, foot, 1.0f), tint});
            } else {
                out.push_back({m.upperLeg, root * segment(hip, knee, 1.0f), tint});
                out.push_back({m.lowerLeg, root * segment(knee, foot, 1.0f), tint});
            }
        }
    }
}

}  // namespace

void addSpiderModels(ModelLibrary& library) {
    // The values follow the member order of SpiderLook: body, marking, legs, eyes, then spikes and
    // sacs.
    const SpiderLook looks[] = {
        {SPIDER_SMALL,
         0.8f,
         {0.55f, 0.33f, 0.16f},
         {0.85f, 0.6f, 0.25f},
         {0.3f, 0.18f, 0.1f},
         {1.0f, 0.2f, 0.1f},
         0,
         false},
        {SPIDER_MEDIUM,
         1.1f,
         {0.5f, 0.1f, 0.08f},
         {0.95f, 0.75f, 0.2f},
         {0.15f, 0.06f, 0.05f},
         {1.0f, 0.85f, 0.1f},
         0,
         false},
        {SPIDER_LARGE,
         1.5f,
         {0.13f, 0.14f, 0.2f},
         {0.85f, 0.1f, 0.1f},
         {0.08f, 0.08f, 0.12f},
         {1.0f, 0.15f, 0.1f},
         2,
         false},
        {SPIDER_XLARGE,
         2.0f,
         {0.36f, 0.12f, 0.45f},
         {0.2f, 0.9f, 0.5f},
         {0.18f, 0.06f, 0.22f},
         {0.3f, 1.0f, 0.4f},
         4,
         false},
        {SPIDER_SHOT_BIRTH_MUTANT,
         1.3f,
         {0.35f, 0.55f, 0.1f},
         {0.8f, 0.95f, 0.2f},
         {0.18f, 0.3f, 0.06f},
         {0.7f, 1.0f, 0.2f},
         0,
         true},
        {SPIDER_DIVIDED_MUTANT,
         1.3f,
         {0.8f, 0.5f, 0.18f},
         {0.3f, 0.1f, 0.05f},
         {0.45f, 0.25f, 0.1f},
         {1.0f, 0.5f, 0.1f},
         3,
         true},
    };
    for (const SpiderLook& look : looks) {
        const SpiderMeshes meshes = buildSpider(library, look);
        const float scale = look.scale;
        Model model;
        // Holds its own copies of the indices and scale, so it stays valid after the loop has
        // moved on.
        model.pose = [meshes, scale](const PoseInput& pose, std::vector<PartInstance>& out) {
            poseSpider(meshes, scale, pose, out);
        };
        // The shadow grows with the spider: a scale of 2 gives a radius of 1.9.
        model.shadowRadius = 0.95f * scale;
        library.addModel(std::string(look.name), std::move(model));
    }
}

}  // namespace art

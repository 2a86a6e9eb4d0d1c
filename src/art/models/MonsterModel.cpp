// Monsters: hunched two-legged brutes with long arms, a horned head and a heavy jaw. They run
// swinging their arms, smash with both fists and topple forward when they die.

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

// Colours and proportions for one kind of monster. The colours are baked into its meshes by
// buildMonster, while scale is applied later by the root matrix in poseMonster, so the sizes
// written in the mesh code are those of a monster of scale 1.
struct MonsterLook {
    std::string_view name;
    float scale;
    Vector3 skin, dark, horn, eyes;
    bool spikes;
};

// Indices that ModelLibrary::addMesh returned for one look. They are plain ints, so the pose
// function can keep its own copy. The two low meshes serve any lod above 0.
struct MonsterMeshes {
    int body, eyes, thigh, shin, upperArm, forearm, lowBody, lowLimb;
};

// Both parts of a limb share one length because middleJoint takes a single value. At rest hip and
// foot are about 0.72 apart and the leg can reach 0.84, so the knee stands about 0.22 out of line.
// A shorter value here would straighten the leg.
constexpr float THIGH = 0.42f;  // each part of a leg
constexpr float ARM = 0.48f;    // each part of an arm

// Builds the parts for one look with a single MeshBuilder: the colour is set first, shapes are
// added in it, and build() hands over the finished mesh. Reusing the builder counts on build()
// leaving no shapes behind for the next mesh.
MonsterMeshes buildMonster(ModelLibrary& library, const MonsterLook& look) {
    MeshBuilder b;
    MonsterMeshes m{};
    const auto colour = [&b](const Vector3& c) { b.setColor(c.x, c.y, c.z); };

    // Torso and head share one mesh: they move together.
    colour(look.skin);
    b.frustum(0.72f, 0.27f, 0.2f, 1.42f, 0.44f, 0.28f, {0.0f, 0.12f});
    colour(look.dark);
    b.box({0.0f, 0.78f, 0.0f}, {0.25f, 0.09f, 0.19f});
    colour(look.skin * 1.1f);
    b.box({0.0f, 1.52f, 0.36f}, {0.17f, 0.14f, 0.19f});
    colour(look.dark * 1.3f);
    b.box({0.0f, 1.38f, 0.44f}, {0.14f, 0.05f, 0.16f});
    colour(look.horn);
    // The matrix applies from right to left: the horn is made at the origin, tilted by half a
    // radian, then moved to its side of the head. The opposite signs of angle and x make the two
    // horns lean outward.
    b.setTransform(glm::translate(Matrix4(1.0f), Vector3{0.13f, 1.62f, 0.33f}) *
                   glm::rotate(Matrix4(1.0f), -0.5f, Vector3{0.0f, 0.0f, 1.0f}));
    b.cone({0.0f, 0.0f, 0.0f}, 0.05f, 0.26f, 4);
    b.setTransform(glm::translate(Matrix4(1.0f), Vector3{-0.13f, 1.62f, 0.33f}) *
                   glm::rotate(Matrix4(1.0f), 0.5f, Vector3{0.0f, 0.0f, 1.0f}));
    b.cone({0.0f, 0.0f, 0.0f}, 0.05f, 0.26f, 4);
    b.resetTransform();
    if (look.spikes) {
        // Three spikes climb the back at heights 1.0, 1.17 and 1.34, each leaning backward by one
        // radian. They take the horn colour, since that was the last one set.
        for (int i = 0; i < 3; ++i) {
            b.setTransform(
                glm::translate(Matrix4(1.0f),
                               Vector3{0.0f, 1.0f + 0.17f * static_cast<float>(i), -0.2f}) *
                glm::rotate(Matrix4(1.0f), -1.0f, Vector3{1.0f, 0.0f, 0.0f}));
            b.cone({0.0f, 0.0f, 0.0f}, 0.07f, 0.3f, 3);
        }
        b.resetTransform();
    }
    m.body = library.addMesh({b.build(), {}, false});

    // The eyes need a mesh of their own because emissive applies to a whole mesh, and because
    // their tint fades separately when the monster dies.
    colour(look.eyes);
    b.octahedron({0.08f, 1.56f, 0.55f}, {0.045f, 0.03f, 0.02f});
    b.octahedron({-0.08f, 1.56f, 0.55f}, {0.045f, 0.03f, 0.02f});
    PartMesh eyes{b.build(), {}, false};
    eyes.data.emissive = true;
    m.eyes = library.addMesh(std::move(eyes));

    colour(look.dark);
    // Limb meshes are one unit long and get their real length from segment(). The thigh ends with
    // the 0.1 the shin starts with, and the upper arm with the 0.09 of the forearm, so the widths
    // match at knee and elbow.
    b.limb(3, 0.13f, 0.1f);
    m.thigh = library.addMesh({b.build(), {}, false});
    colour(look.skin * 0.85f);
    b.limb(3, 0.1f, 0.13f, true);
    m.shin = library.addMesh({b.build(), {}, false});
    colour(look.skin);
    b.limb(3, 0.12f, 0.09f);
    m.upperArm = library.addMesh({b.build(), {}, false});
    colour(look.dark * 1.2f);
    b.limb(3, 0.09f, 0.15f, true);
    m.forearm = library.addMesh({b.build(), {}, false});

    // The far body repeats the torso and head numbers of the near one, so the outline holds when
    // the lod changes. Change both together.
    colour(look.skin);
    b.frustum(0.72f, 0.27f, 0.2f, 1.42f, 0.44f, 0.28f, {0.0f, 0.12f});
    b.box({0.0f, 1.52f, 0.36f}, {0.17f, 0.14f, 0.19f});
    m.lowBody = library.addMesh({b.build(), {}, false});
    colour(look.dark);
    b.limb(3, 0.11f, 0.1f);
    m.lowLimb = library.addMesh({b.build(), {}, false});
    return m;
}

// Each action sets a few amounts and leaves the others at zero, so one piece of placement code
// serves all poses. Joints are worked out in unscaled model space, and root then adds the death
// fall and the scale to each part as it is appended.
void poseMonster(const MonsterMeshes& m, float scale, const PoseInput& pose,
                 std::vector<PartInstance>& out) {
    const float cycle = loopFraction(pose.time);
    const float phase = 2.0f * engine::PI * cycle;
    float stride = 0.0f, bob = 0.0f, lunge = 0.0f, smash = 0.0f, fall = 0.0f, armSwing = 0.0f;
    float tintScale = 1.0f;
    switch (pose.action) {
        case Action::IDLE:
            bob = 0.02f * std::sin(pose.clock * 2.0f);
            break;
        case Action::MOVE:
            stride = 0.3f;
            armSwing = 0.3f;
            // The absolute value gives two rises per cycle, one for each leg's step.
            bob = 0.05f * std::abs(std::sin(phase));
            break;
        case Action::ATTACK:
            // Rises from 0 to 1 at half the cycle and returns to 0, so the blow starts and ends in
            // the resting pose. At a cycle of 0.25 smash is about 0.71 and the lunge about 0.14.
            smash = std::sin(engine::PI * cycle);
            lunge = 0.2f * smash;
            break;
        case Action::DEATH:
            // Uses the raw time, not the wrapped cycle, which would stand the monster up again at
            // time 1. The ramp is full from a time of about 0.77 and then holds, with the body
            // turned 1.45 radians, about 83 degrees.
            fall = smooth01(pose.time * 1.3f);
            tintScale = 1.0f - 0.35f * fall;
            break;
    }
    const Vector4 tint{tintScale, tintScale, tintScale, 1.0f};
    // A dying monster pitches forward about its feet; the whole pose turns with it.
    const Matrix4 root = glm::scale(Matrix4(1.0f), Vector3{scale}) *
                         glm::translate(Matrix4(1.0f), Vector3{0.0f, -0.12f * fall, 0.0f}) *
                         glm::rotate(Matrix4(1.0f), 1.45f * fall, Vector3{1.0f, 0.0f, 0.0f});
    // Read from the last factor up: the waist at height 0.75 is moved to the origin, tilted, moved
    // back, then shifted by bob and lunge. The hunch is 0.25 radians at rest and 0.6 at the height
    // of a smash.
    const Matrix4 torso =
        glm::translate(Matrix4(1.0f), Vector3{0.0f, bob - 0.08f * smash, lunge}) *
        glm::translate(Matrix4(1.0f), Vector3{0.0f, 0.75f, 0.0f}) *
        glm::rotate(Matrix4(1.0f), 0.25f + 0.35f * smash, Vector3{1.0f, 0.0f, 0.0f}) *
        glm::translate(Matrix4(1.0f), Vector3{0.0f, -0.75f, 0.0f});
    const Matrix4 body = root * torso;
    const bool low = pose.lod > 0;
    out.push_back({low ? m.lowBody : m.body, body, tint});
    if (!low) out.push_back({m.eyes, body, Vector4{1.0f - fall}});

    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        const float legPhase = phase + (side > 0 ? engine::PI : 0.0f);
        // Legs.
        const Vector3 hip{s * 0.18f, 0.78f + bob, lunge * 0.5f};
        // The foot swings with the sine along the move direction and lifts with the positive half
        // of the cosine. The cosine is positive just while the sine grows, so the foot is raised
        // on its way forward and slides back at ground height. At phase 0 it is 0.18 up in mid
        // swing.
        Vector3 foot{s * 0.22f, 0.06f, lunge * 0.3f};
        foot += pose.moveDirection * (stride * std::sin(legPhase));
        // The stride test keeps the feet down in the other actions, where the cosine could still
        // be positive.
        foot.y += stride > 0.0f ? std::max(0.0f, std::cos(legPhase)) * 0.18f : 0.0f;
        const Vector3 knee = middleJoint(hip, foot, THIGH, Vector3{0.0f, 0.0f, 1.0f});
        // Arms hang to the knees, swing against the legs and rise for a smash.
        const Vector3 shoulder = Vector3(torso * glm::vec4(s * 0.47f, 1.36f, 0.2f, 1.0f));
        // The shoulder has gone through the torso matrix, so the hands follow its tilt, while hips
        // take just the bob and half the lunge.
        Vector3 hand = shoulder + Vector3{s * 0.12f, -0.82f, 0.25f};
        hand.z -= armSwing * std::sin(legPhase);
        // The target itself climbs with smash while the hand blends toward it. At 0.5 the hand is
        // 0.51 below the shoulder, at 1 it is 0.45 above and 0.75 in front.
        hand = glm::mix(hand, shoulder + Vector3{s * 0.05f, 0.45f - 1.3f * (1.0f - smash), 0.75f},
                        smash);
        const Vector3 elbow = middleJoint(shoulder, hand, ARM, Vector3{s * 0.6f, 0.0f, -1.0f});
        // Far away one straight limb replaces two parts, so a monster takes five instances instead
        // of ten.
        if (low) {
            out.push_back({m.lowLimb, root * segment(hip, foot, 1.0f), tint});
            out.push_back({m.lowLimb, root * segment(shoulder, hand, 1.0f), tint});
        } else {
            out.push_back({m.thigh, root * segment(hip, knee, 1.0f), tint});
            out.push_back({m.shin, root * segment(knee, foot, 1.0f), tint});
            out.push_back({m.upperArm, root * segment(shoulder, elbow, 1.0f), tint});
            out.push_back({m.forearm, root * segment(elbow, hand, 1.0f), tint});
        }
    }
}

}  // namespace

void addMonsterModels(ModelLibrary& library) {
    // The values follow the member order of MonsterLook: skin, dark, horn, eyes. A member added in
    // the middle would shift them.
    const MonsterLook looks[] = {
        {MONSTER_SMALL,
         0.9f,
         {0.42f, 0.5f, 0.3f},
         {0.24f, 0.3f, 0.17f},
         {0.85f, 0.8f, 0.65f},
         {1.0f, 0.9f, 0.2f},
         false},
        {MONSTER_MEDIUM,
         1.2f,
         {0.58f, 0.32f, 0.2f},
         {0.32f, 0.16f, 0.1f},
         {0.9f, 0.85f, 0.7f},
         {1.0f, 0.55f, 0.1f},
         false},
        {MONSTER_LARGE,
         1.55f,
         {0.26f, 0.32f, 0.45f},
         {0.14f, 0.16f, 0.25f},
         {0.9f, 0.9f, 0.85f},
         {0.3f, 0.9f, 1.0f},
         true},
        {MONSTER_XLARGE,
         2.0f,
         {0.3f, 0.1f, 0.1f},
         {0.12f, 0.05f, 0.06f},
         {0.95f, 0.85f, 0.6f},
         {1.0f, 0.15f, 0.1f},
         true},
    };
    for (const MonsterLook& look : looks) {
        const MonsterMeshes meshes = buildMonster(library, look);
        const float scale = look.scale;
        Model model;
        // Captures copies, because the pose function outlives this loop and the looks array.
        model.pose = [meshes, scale](const PoseInput& pose, std::vector<PartInstance>& out) {
            poseMonster(meshes, scale, pose, out);
        };
        model.shadowRadius = 0.75f * scale;
        library.addModel(std::string(look.name), std::move(model));
    }
}

}  // namespace art

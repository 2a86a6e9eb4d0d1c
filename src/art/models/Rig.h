#pragma once
// The pieces animated models are made of: part meshes, posed part instances, the pose input
// made from an animation state's motion, and the helpers that place limbs between joints.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/animation/Motion.h"
#include "engine/render/RenderResources.h"

namespace art {

// One mesh of a model, uploaded once.
struct PartMesh {
    engine::MeshData data;
    std::string texture;    // built-in texture name; empty: untextured
    bool additive = false;  // added onto the picture as light (glows); never casts depth
};

// A part placed for one frame, relative to the object.
struct PartInstance {
    int mesh = 0;  // index into ModelLibrary::meshes()
    engine::Matrix4 local{1.0f};
    engine::Vector4 tint{1.0f};
};

// What a model is doing, from the motion its animation state declares.
struct PoseInput {
    enum class Action { IDLE, MOVE, ATTACK, DEATH };
    Action action = Action::IDLE;
    engine::Vector3 moveDirection{0.0f, 0.0f, 1.0f};  // local ground direction of a move
    float time = 0.0f;   // normalised time in the state: passes through its clip
    float clock = 0.0f;  // seconds, for idle breathing
    int variant = 1;     // which of several death falls: 1 backward, 2 forward, 3 left, 4 right
    int lod = 0;         // 0 near, 1 far (fewer triangles)

    // The pose of `motion` at `normalizedTime` (negative times count as 0).
    static PoseInput of(engine::Motion motion, float normalizedTime);
};

// Held models reach no further than this from their grip (model units, before the holder's
// scale): the holder's culling sphere makes room for any of them.
inline constexpr float HELD_REACH = 0.65f;

// A posable model: its parts for a pose, appended to `out`.
struct Model {
    std::function<void(const PoseInput&, std::vector<PartInstance>& out)> pose;
    // Where a held model goes in a pose, in this model's space: the grip in the hand, +z along
    // the barrel, +y up. Empty for models that hold nothing.
    std::function<engine::Matrix4(const PoseInput&)> grip;
    float boundingRadius = 1.0f;  // around the object's origin, for culling; set by the library
    float standingRadius = 1.0f;  // the same for its idle pose: its size on screen, for LOD
    float shadowRadius = 0.0f;    // blob shadow; 0: none
};

// Appends the parts of `held` (a still model, origin at its grip) placed in `holder`'s grip for
// `pose`; nothing without a held model or when the holder has no grip.
void addHeldParts(const Model& holder, const Model* held, const PoseInput& pose,
                  std::vector<PartInstance>& out);

// --- Limb helpers ---
// Maps the unit limb (0..1 on x, see MeshBuilder::limb) onto the segment from a to b, with
// `thickness` scaling its cross-section.
engine::Matrix4 segment(const engine::Vector3& a, const engine::Vector3& b, float thickness);
// The middle joint of a two-part limb of equal `length`s from a to b, bent toward `bendHint`;
// a stretched limb keeps its middle on the straight line.
engine::Vector3 middleJoint(const engine::Vector3& a, const engine::Vector3& b, float length,
                            const engine::Vector3& bendHint);
// Smooth 0..1 ramp.
float smooth01(float t);
// The fraction of a looping time, in [0, 1).
float loopFraction(float t);

}  // namespace art

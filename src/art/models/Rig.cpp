/*
 * Turns a motion and a time into the input that pose functions read, and holds the geometry they
 * share. middleJoint finds the bend between the two ends of a limb, and segment turns a pair of
 * joints into the matrix that stretches a unit limb between them. addHeldParts runs a second
 * model's pose and carries its parts into the holder's hand. The functions keep nothing between
 * calls.
 */
#include "art/models/Rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace art {

using engine::Matrix4;
using engine::Vector3;

// Cases set just what differs from the defaults: forward movement keeps +z and a plain death keeps
// variant 1. The clock and lod are left for the caller to fill in.
PoseInput PoseInput::of(engine::Motion motion, float normalizedTime) {
    using engine::Motion;
    PoseInput pose;
    pose.time = std::max(0.0f, normalizedTime);
    switch (motion) {
        case Motion::IDLE:
            break;
        case Motion::MOVE_FORWARD:
            pose.action = Action::MOVE;
            break;
        case Motion::MOVE_BACKWARD:
            pose.action = Action::MOVE;
            pose.moveDirection = {0.0f, 0.0f, -1.0f};
            break;
        case Motion::MOVE_LEFT:
            pose.action = Action::MOVE;
            pose.moveDirection = {-1.0f, 0.0f, 0.0f};
            break;
        case Motion::MOVE_RIGHT:
            pose.action = Action::MOVE;
            pose.moveDirection = {1.0f, 0.0f, 0.0f};
            break;
        case Motion::ATTACK:
            pose.action = Action::ATTACK;
            break;
        case Motion::DIE:
        case Motion::DIE_BACKWARD:
            pose.action = Action::DEATH;
            break;
        case Motion::DIE_FORWARD:
            pose.action = Action::DEATH;
            pose.variant = 2;
            break;
        case Motion::DIE_LEFT:
            pose.action = Action::DEATH;
            pose.variant = 3;
            break;
        case Motion::DIE_RIGHT:
            pose.action = Action::DEATH;
            pose.variant = 4;
            break;
    }
    return pose;
}

void addHeldParts(const Model& holder, const Model* held, const PoseInput& pose,
                  std::vector<PartInstance>& out) {
    if (held == nullptr || !holder.grip) return;
    const Matrix4 grip = holder.grip(pose);
    // `out` may already hold other parts, so just those appended from here on are moved into the
    // grip.
    const size_t first = out.size();
    held->pose(pose, out);
    for (size_t i = first; i < out.size(); ++i)
        out[i].local = grip * out[i].local;
}

Matrix4 segment(const Vector3& a, const Vector3& b, float thickness) {
    const Vector3 axis = b - a;
    const float length = glm::length(axis);
    const Vector3 x = length > 1e-6f ? axis / length : Vector3{1.0f, 0.0f, 0.0f};
    // A nearly vertical axis is almost parallel to y, and normalising their tiny cross product
    // would be unstable, so z takes over as the reference.
    const Vector3 reference =
        std::abs(x.y) < 0.9f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{0.0f, 0.0f, 1.0f};
    const Vector3 z = glm::normalize(glm::cross(x, reference));
    const Vector3 y = glm::cross(z, x);
    Matrix4 m(1.0f);
    // The axis keeps its full length, so x = 0 lands on a and x = 1 on b.
    m[0] = glm::vec4(axis, 0.0f);
    m[1] = glm::vec4(y * thickness, 0.0f);
    m[2] = glm::vec4(z * thickness, 0.0f);
    m[3] = glm::vec4(a, 1.0f);
    return m;
}

Vector3 middleJoint(const Vector3& a, const Vector3& b, float length, const Vector3& bendHint) {
    const Vector3 mid = (a + b) * 0.5f;
    const Vector3 axis = b - a;
    const float half = glm::length(axis) * 0.5f;
    if (half < 1e-6f || half >= length) return mid;
    const Vector3 unitAxis = axis / (2.0f * half);
    // Removes the hint's share along the limb, leaving the sideways direction.
    Vector3 bend = bendHint - unitAxis * glm::dot(bendHint, unitAxis);
    const float bendLength = glm::length(bend);
    if (bendLength < 1e-6f) return mid;
    // Pythagoras gives the offset: ends 0.8 apart with parts of 0.5 bend by 0.3. The early return
    // for a stretched limb keeps the root from going negative.
    return mid + bend / bendLength * std::sqrt(length * length - half * half);
}

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float loopFraction(float t) {
    // Floor rounds down, so negative times wrap too: -0.25 gives 0.75.
    return t - std::floor(t);
}

}  // namespace art

/*
 * Small building blocks for posing jointed figures: reading a motion out of an animation state's
 * name, placing a part between two points, finding a bent joint, and easing or looping a time
 * value. The functions keep no state between calls.
 */
#include "frontend/art/Rig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace frontend {

using engine::Matrix4;
using engine::Vector3;

// Looks for words inside the lowercased name, and the first match wins. The order matters:
// "WalkLeft" must meet "left" before "walk" to get its direction. "Die3" gives a death of variant
// 3, and a name without a known word keeps the default motion.
PoseInput PoseInput::classify(std::string_view state, float normalizedTime) {
    std::string name(state);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto has = [&name](std::string_view word) {
        return name.find(word) != std::string::npos;
    };
    PoseInput pose;
    pose.time = std::max(0.0f, normalizedTime);
    if (has("die") || has("death") || has("dead")) {
        pose.motion = Motion::DEATH;
        if (!name.empty() && name.back() >= '1' && name.back() <= '4')
            pose.variant = name.back() - '0';
    } else if (has("attack") || has("bite")) {
        pose.motion = Motion::ATTACK;
    } else if (has("backward") || has("back")) {
        pose.motion = Motion::MOVE;
        pose.moveDirection = {0.0f, 0.0f, -1.0f};
    } else if (has("left")) {
        pose.motion = Motion::MOVE;
        pose.moveDirection = {-1.0f, 0.0f, 0.0f};
    } else if (has("right")) {
        pose.motion = Motion::MOVE;
        pose.moveDirection = {1.0f, 0.0f, 0.0f};
    } else if (has("run") || has("walk") || has("move") || has("forward")) {
        pose.motion = Motion::MOVE;
    }
    return pose;
}

// The matrix carries x from 0 to 1 along the line from a to b, and scales y and z by the
// thickness.
Matrix4 segment(const Vector3& a, const Vector3& b, float thickness) {
    const Vector3 axis = b - a;
    const float length = glm::length(axis);
    const Vector3 x = length > 1e-6f ? axis / length : Vector3{1.0f, 0.0f, 0.0f};
    // A reference nearly parallel to the axis would give a cross product near zero, so steep axes
    // use z instead.
    const Vector3 reference =
        std::abs(x.y) < 0.9f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{0.0f, 0.0f, 1.0f};
    const Vector3 z = glm::normalize(glm::cross(x, reference));
    const Vector3 y = glm::cross(z, x);
    Matrix4 m(1.0f);
    m[0] = glm::vec4(axis, 0.0f);
    m[1] = glm::vec4(y * thickness, 0.0f);
    m[2] = glm::vec4(z * thickness, 0.0f);
    m[3] = glm::vec4(a, 1.0f);
    return m;
}

// Both limbs have the same length, so the joint lies above the midpoint by Pythagoras: ends 6
// apart with limbs of 5 put it 4 away.
Vector3 middleJoint(const Vector3& a, const Vector3& b, float length, const Vector3& bendHint) {
    const Vector3 mid = (a + b) * 0.5f;
    const Vector3 axis = b - a;
    const float half = glm::length(axis) * 0.5f;
    // Ends that coincide or lie out of reach leave no bend to work out, and the root below would
    // turn negative.
    if (half < 1e-6f || half >= length) return mid;
    const Vector3 unitAxis = axis / (2.0f * half);
    Vector3 bend = bendHint - unitAxis * glm::dot(bendHint, unitAxis);
    const float bendLength = glm::length(bend);
    if (bendLength < 1e-6f) return mid;
    return mid + bend / bendLength * std::sqrt(length * length - half * half);
}

float smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float loopFraction(float t) {
    // Rounding down handles negative times too: -0.25 gives 0.75.
    return t - std::floor(t);
}

}  // namespace frontend

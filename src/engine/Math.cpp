/*
 * Builds and measures rotations and directions on top of glm. Near-zero vectors get a fixed answer
 * instead of a division by zero, and sines and cosines are clamped before asin and acos, since
 * rounding past 1 would give NaN. fromEuler and toEuler rely on the same axis order and must
 * change together.
 */
#include "engine/Math.h"

#include <cmath>

namespace engine {

Vector3 normalizedOrZero(const Vector3& v) {
    const float sq = lengthSquared(v);
    return sq < ZERO_LENGTH_SQUARED ? Vector3{0.0f} : v / std::sqrt(sq);
}

Vector2 normalizedOrZero(const Vector2& v) {
    const float sq = lengthSquared(v);
    return sq < ZERO_LENGTH_SQUARED ? Vector2{0.0f} : v / std::sqrt(sq);
}

Quaternion angleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * DEG2RAD, axis);
}

Quaternion lookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = normalizedOrZero(forward);
    if (isZero(z)) return QUATERNION_IDENTITY;
    Vector3 x = glm::cross(up, z);
    if (isZero(x)) {
        // Looking straight along `up`: any right axis perpendicular to z will do.
        x = glm::cross(std::abs(z.x) < 0.9f ? VECTOR_RIGHT : VECTOR_FORWARD, z);
    }
    // The cross product shortens as up nears z, and quat_cast needs unit columns.
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion fromEuler(const Vector3& degrees) {
    return glm::normalize(angleAxis(degrees.y, VECTOR_UP) * angleAxis(degrees.x, VECTOR_RIGHT) *
                          angleAxis(degrees.z, VECTOR_FORWARD));
}

namespace {
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -0.000001 becomes exactly 360 when 360 is added; this brings it back
    // to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vector3 toEuler(const Quaternion& q) {
    // R = Ry(y) * Rx(x) * Rz(z). Column-major glm matrix: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // At a pitch of 90 only yaw minus roll can be recovered: (90, 50, 20) comes back as (90,
        // 30, 0), the same rotation.
        z = 0.0f;
    }
    return {wrap360(x * RAD2DEG), wrap360(y * RAD2DEG), wrap360(z * RAD2DEG)};
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = clamp01(t);
    Quaternion end = b;
    // q and -q are the same rotation; a negative dot means b's stored sign leads the long way
    // round.
    if (glm::dot(a, b) < 0.0f) end = -b;
    return glm::normalize(glm::slerp(a, end, t));
}

float angleBetween(const Quaternion& a, const Quaternion& b) {
    // acos gives half the angle: a dot of 0.7071 is 45, so 90 degrees. The absolute value treats q
    // and -q as equal.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * RAD2DEG;
}

float angleBetween(const Vector3& a, const Vector3& b) {
    const float denominator = std::sqrt(lengthSquared(a) * lengthSquared(b));
    if (denominator < 1e-15f) return 0.0f;
    const float c = glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(c) * RAD2DEG;
}

float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = angleBetween(from, to);
    // Positive when turning from `from` to `to` goes +z toward +x about +y.
    const float s = glm::dot(axis, glm::cross(from, to));
    // From +z to +x about +y, s is 1 and the result +90.
    return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

float headingDegrees(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * RAD2DEG;
}

Vector3 directionFromHeading(float degrees) {
    const float r = degrees * DEG2RAD;
    return {std::sin(r), 0.0f, std::cos(r)};
}

Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 delta = target - current;
    const float d = glm::length(delta);
    // Within reach the target itself is returned, so the move ends exactly on it.
    if (d <= maxDelta || d < 1e-12f) return target;
    return current + delta / d * maxDelta;
}

}  // namespace engine

#pragma once
// Vector and rotation math for the game: glm types under the names the game uses, and the few
// helpers a left-handed, y-up, top-down game needs on top of glm.
//
// Conventions: y is up; the ground is the x-z plane; an angle about the vertical axis is in
// degrees, measured from +z toward +x. A rotation maps the local forward axis +z and the local
// right axis +x to world directions.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

inline const Vector3 VECTOR_UP{0.0f, 1.0f, 0.0f};
inline const Vector3 VECTOR_FORWARD{0.0f, 0.0f, 1.0f};
inline const Vector3 VECTOR_RIGHT{1.0f, 0.0f, 0.0f};
inline const Quaternion QUATERNION_IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

// A vector counts as zero below this squared length.
inline constexpr float ZERO_LENGTH_SQUARED = 1e-10f;

inline float lengthSquared(const Vector3& v) { return glm::dot(v, v); }
inline float lengthSquared(const Vector2& v) { return glm::dot(v, v); }
inline bool isZero(const Vector3& v) { return lengthSquared(v) < ZERO_LENGTH_SQUARED; }
inline bool isZero(const Vector2& v) { return lengthSquared(v) < ZERO_LENGTH_SQUARED; }
inline float distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float distanceSquared(const Vector3& a, const Vector3& b) { return lengthSquared(a - b); }

// Unit vector of v, or zero when v counts as zero.
Vector3 normalizedOrZero(const Vector3& v);
Vector2 normalizedOrZero(const Vector2& v);

// Rotation of `degrees` about `axis` (a unit vector), positive turning +z toward +x about +y.
Quaternion angleAxis(float degrees, const Vector3& axis);

// Rotation that maps +z to `forward` and keeps +y as close to `up` as possible; identity when
// forward counts as zero.
Quaternion lookRotation(const Vector3& forward, const Vector3& up = VECTOR_UP);

// Rotation from Euler angles in degrees, applied z first, then x, then y (yaw last).
Quaternion fromEuler(const Vector3& degrees);
inline Quaternion fromEuler(float x, float y, float z) { return fromEuler(Vector3{x, y, z}); }

// Euler angles in degrees of a rotation, each in [0, 360), inverse of fromEuler.
Vector3 toEuler(const Quaternion& q);

// Spherical interpolation from a to b by t clamped to [0, 1], along the shorter arc.
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

// Angle in degrees between two rotations, in [0, 180].
float angleBetween(const Quaternion& a, const Quaternion& b);

// Unsigned angle in degrees between two vectors, in [0, 180]; 0 when either counts as zero.
float angleBetween(const Vector3& a, const Vector3& b);

// Signed angle in degrees from `from` to `to` about `axis`, in [-180, 180].
float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis = VECTOR_UP);

// Heading in degrees of a ground direction, from +z toward +x, in (-180, 180].
float headingDegrees(const Vector3& direction);

// Ground direction (unit, y = 0) of a heading in degrees.
Vector3 directionFromHeading(float degrees);

inline float lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
inline Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline float clamp01(float v) { return glm::clamp(v, 0.0f, 1.0f); }

// Moves `current` toward `target` by at most maxDelta, without overshooting.
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta);

}  // namespace engine

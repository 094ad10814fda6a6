#pragma once
// Space of the whole game: Y is up, +Z is an object's forward axis, +X is to the right,
// so the world is left-handed; units are metres. The renderer converts to GL's clip space.
// Euler angles are degrees, applied Z, then X, then Y: rotation = Ry * Rx * Rz.
// With this convention a rotation of (90, 0, 0) turns an object's +Z straight down.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace av {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Whether a number read from a file converts without leaving the type's range: casting an
// out-of-range double is undefined, and in practice wraps to some unrelated value.
inline bool fitsInt(double v) { return v > -2147483649.0 && v < 2147483648.0; }  // false for NaN
inline bool fitsFloat(double v) { return v >= -3.4028234663852886e38 && v <= 3.4028234663852886e38; }  // finite

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler degrees (x, y, z) in the engine's Z, X, Y order.
Quat eulerToQuat(const Vec3& degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 quatToEuler(const Quat& rotation);
// A rotation about an axis by an angle in degrees.
Quat angleAxis(float degrees, const Vec3& axis);
// Turn +Z toward direction with up kept as close to worldUp as possible.
Quat lookRotation(const Vec3& direction, const Vec3& worldUp = kUp);
// Normalised linear interpolation of rotations, taking the short way round.
Quat nlerp(const Quat& a, const Quat& b, float t);

}  // namespace av

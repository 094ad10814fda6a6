#include "platform/math/Math.hpp"

#include <cmath>

namespace av {

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat eulerToQuat(const Vec3& degrees) {
    return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) * angleAxis(degrees.z, kForward);
}

Vec3 quatToEuler(const Quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sx = -m[2][1];  // row 1, column 2
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, put it all in Y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& direction, const Vec3& worldUp) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 forward = direction / len;
    Vec3 right = glm::cross(worldUp, forward);
    if (glm::length(right) < 1e-6f) {
        // Direction parallel to up: any right works, keep it stable.
        right = glm::cross(Vec3(0, 0, -1) * (forward.y > 0 ? 1.0f : -1.0f), forward);
        if (glm::length(right) < 1e-6f) right = kRight;
    }
    right = glm::normalize(right);
    const Vec3 up = glm::cross(forward, right);
    glm::mat3 basis(right, up, forward);  // columns: where +X, +Y, +Z go
    return glm::normalize(glm::quat_cast(basis));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quat(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                               a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

}  // namespace av

#pragma once
#include <array>

#include <glm/geometric.hpp>

#include "platform/math/Math.hpp"

namespace av {

// The six planes of a view-projection, each as (normal, distance), normals pointing inwards.
inline std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

// False only when the sphere lies wholly outside one of the planes.
inline bool sphereVisible(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace av

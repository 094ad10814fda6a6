/*
 * Builds shapes and ribbons as vertex and index lists without touching GL. The shape builders and
 * buildRibbon place vertices with addVertex and join them with addTriangle, which picks the
 * winding from the vertex normals, so callers may name corners in either order but must set the
 * normals first. buildShape takes the sizes' absolute values and chooses side counts by detail.
 * buildRibbon drops repeated points, works out a direction and a side for each segment, then adds
 * quads, rounded bends and end caps. Bad ribbon input gives an empty mesh.
 */
#include "platform/render/gl/MeshData.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace av {

// Measured from the origin, not from the middle of the vertices: a unit box gives about 0.866,
// half its diagonal, and a mesh without vertices gives 0.
float MeshData::boundingRadius() const {
    float r = 0.0f;
    for (const auto& v : vertices) r = std::max(r, glm::length(v.position));
    return r;
}

// The index returned stays valid because vertices are only ever appended by the builders here;
// vertices are not merged, so equal ones get separate indices.
uint32_t MeshData::addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    vertices.push_back(MeshVertex{position, normal, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
}

// The three indices must already exist in vertices.
void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = vertices[a].position;
    const Vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
    // The squared length of the cross product is compared, so the limit depends on absolute size:
    // a right triangle with legs of 0.001 gives 1e-12 and is kept, one with legs of 0.0001 gives
    // 1e-16 and is dropped. Its vertices stay behind unused.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (sphere poles): nothing to draw
    const Vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // Swapping two corners reverses the winding when the face points against the summed normals.
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

namespace {

constexpr float kPi = glm::pi<float>();

// u and v are half extents, so the quad spans twice each. The texture's v coordinate falls from 1
// to 0 as the position moves along +v.
void addQuad(MeshData& m, const Vec3& centre, const Vec3& normal, const Vec3& u, const Vec3& v) {
    const uint32_t a = m.addVertex(centre - u - v, normal, {0.0f, 1.0f});
    const uint32_t b = m.addVertex(centre + u - v, normal, {1.0f, 1.0f});
    const uint32_t c = m.addVertex(centre + u + v, normal, {1.0f, 0.0f});
    const uint32_t d = m.addVertex(centre - u + v, normal, {0.0f, 0.0f});
    m.addTriangle(a, b, c);
    m.addTriangle(a, c, d);
}

// Each face has its own four corners, 24 vertices in all, because a corner needs a different
// normal on each of the three faces it touches.
MeshData box(const Vec3& size) {
    MeshData m;
    const Vec3 h = glm::abs(size) * 0.5f;
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    addQuad(m, X * h.x, X, Z * h.z, Y * h.y);
    addQuad(m, -X * h.x, -X, -Z * h.z, Y * h.y);
    addQuad(m, Y * h.y, Y, X * h.x, Z * h.z);
    addQuad(m, -Y * h.y, -Y, X * h.x, -Z * h.z);
    addQuad(m, Z * h.z, Z, -X * h.x, Y * h.y);
    addQuad(m, -Z * h.z, -Z, X * h.x, Y * h.y);
    return m;
}

MeshData plane(const Vec3& size) {
    MeshData m;
    addQuad(m, Vec3(0.0f), {0, 1, 0}, {std::fabs(size.x) * 0.5f, 0, 0}, {0, 0, std::fabs(size.z) * 0.5f});
    return m;
}

// Rows run from the top pole (theta 0) to the bottom. The first column is repeated as the last,
// since the texture's u must be 0 on one side of the seam and 1 on the other: 14 stacks by 24
// slices make 15 * 25 = 375 vertices.
MeshData sphere(float radius, int stacks, int slices) {
    MeshData m;
    for (int i = 0; i <= stacks; ++i) {
        const float theta = kPi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * kPi * j / slices;
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            m.addVertex(n * radius, n, {static_cast<float>(j) / slices, static_cast<float>(i) / stacks});
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // A row holds slices + 1 vertices, so c lies straight below a: with 24 slices, i = 1
            // and j = 0 give a = 25 and c = 50.
            const uint32_t a = i * (slices + 1) + j, b = a + 1, c = a + slices + 1, d = c + 1;
            m.addTriangle(a, c, b);
            m.addTriangle(b, c, d);
        }
    return m;
}

// Along y; the caps map the texture flat across them (a wheel's rim pattern).
MeshData cylinder(float radius, float length, int segments) {
    MeshData m;
    const float h = length * 0.5f;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * j / segments;
        const Vec3 n{std::cos(phi), 0.0f, std::sin(phi)};
        m.addVertex(n * radius + Vec3(0, -h, 0), n, {static_cast<float>(j) / segments, 1.0f});
        m.addVertex(n * radius + Vec3(0, h, 0), n, {static_cast<float>(j) / segments, 0.0f});
    }
    for (int j = 0; j < segments; ++j) {
        // Side vertices come in pairs, bottom at even and top at odd indices, which this
        // arithmetic relies on; the caps must therefore be added after them.
        const uint32_t a = 2 * j, b = a + 1, c = a + 2, d = a + 3;
        m.addTriangle(a, b, c);
        m.addTriangle(c, b, d);
    }
    // Caps get rim vertices of their own because their normals point along y, not outwards.
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n{0.0f, side, 0.0f};
        const uint32_t centre = m.addVertex({0.0f, side * h, 0.0f}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * j / segments;
            const float c = std::cos(phi), s = std::sin(phi);
            m.addVertex({c * radius, side * h, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int j = 0; j < segments; ++j) m.addTriangle(centre, first + j, first + j + 1);
    }
    return m;
}

// A cylinder turned from y onto x: (x, y, z) -> (y, -x, z) keeps the winding.
MeshData wheel(float radius, float width, int segments) {
    MeshData m = cylinder(radius, width, segments);
    // Normals turn with the positions; otherwise the shading would no longer fit the indices'
    // winding.
    for (auto& v : m.vertices) {
        v.position = {v.position.y, -v.position.x, v.position.z};
        v.normal = {v.normal.y, -v.normal.x, v.normal.z};
    }
    return m;
}

}  // namespace

// A negative radius would mirror positions through the axis while normals stayed outward, so signs
// are dropped here. For a wheel, length is its width.
MeshData buildShape(MeshKind kind, const Vec3& size, float radius, float length, ShapeDetail detail) {
    radius = std::fabs(radius);
    length = std::fabs(length);
    // Fine, coarse, far.
    static constexpr int kStacks[] = {14, 7, 5}, kSlices[] = {24, 12, 8}, kSides[] = {24, 10, 8}, kWheelSides[] = {28, 12, 8};
    // The tables are indexed by the enum's value, so their order must follow ShapeDetail.
    const auto level = static_cast<size_t>(detail);
    switch (kind) {
        case MeshKind::Box: return box(size);
        case MeshKind::Plane: return plane(size);
        case MeshKind::Sphere: return sphere(radius, kStacks[level], kSlices[level]);
        case MeshKind::Cylinder: return cylinder(radius, length, kSides[level]);
        case MeshKind::Wheel: return wheel(radius, length, kWheelSides[level]);
        case MeshKind::Model: return {};  // generated elsewhere (ModelLibrary)
    }
    return {};
}

namespace {

// Unit directions from a to b, turning about the facing axis, `extra` of them in between.
std::vector<Vec3> arc(const Vec3& a, const Vec3& b, int extra) {
    std::vector<Vec3> out{a};
    const float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float s = std::sin(angle);
    // The sine is the divisor below. When a and b nearly coincide or oppose each other it is close
    // to zero, and only the two ends are returned. For a right angle with extra = 2 the directions
    // are at 0, 30, 60 and 90 degrees.
    if (s > 1e-4f)
        for (int i = 1; i <= extra; ++i) {
            const float t = static_cast<float>(i) / (extra + 1);
            out.push_back(glm::normalize((std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / s));
        }
    out.push_back(b);
    return out;
}

// Half a turn from a to -a through `through`, `extra` directions in between.
std::vector<Vec3> halfTurn(const Vec3& a, const Vec3& through, int extra) {
    // a and through must be perpendicular unit vectors for the results to have unit length. With
    // extra = 3 the angles are 0, 45, 90, 135 and 180 degrees.
    std::vector<Vec3> out;
    for (int j = 0; j <= extra + 1; ++j) {
        const float phi = kPi * j / (extra + 1);
        out.push_back(std::cos(phi) * a + std::sin(phi) * through);
    }
    return out;
}

// A fan about centre through the arc's directions at radius r.
void fan(MeshData& m, const Vec3& centre, const std::vector<Vec3>& directions, float r, const Vec3& normal, float u) {
    // The rim takes the texture's v = 0 edge and the centre its middle, with one u for the whole
    // fan. directions must not be empty.
    const uint32_t c = m.addVertex(centre, normal, {u, 0.5f});
    uint32_t previous = m.addVertex(centre + directions[0] * r, normal, {u, 0.0f});
    for (size_t i = 1; i < directions.size(); ++i) {
        const uint32_t next = m.addVertex(centre + directions[i] * r, normal, {u, 0.0f});
        m.addTriangle(c, previous, next);
        previous = next;
    }
}

}  // namespace

MeshData buildRibbon(const std::vector<Vec3>& input, const Curve& widthCurve, int cornerVertices, int capVertices,
                     const Vec3& facingIn) {
    MeshData m;
    std::vector<Vec3> points;
    for (const Vec3& p : input)
        if (points.empty() || glm::distance(points.back(), p) > 1e-5f) points.push_back(p);
    // Checked before normalising, as a zero facing has no direction and the segment arrays below
    // need at least one segment.
    if (points.size() < 2 || glm::length(facingIn) < 1e-6f) return m;
    const Vec3 facing = glm::normalize(facingIn);
    const size_t n = points.size();

    // Fractions along the ribbon, widths and each segment's direction and side.
    std::vector<float> fraction(n, 0.0f), half(n);
    float total = 0.0f;
    // Holds running lengths first and fractions after the next loop: points at 0, 1 and 4 along a
    // line become 0, 0.25 and 1.
    for (size_t i = 1; i < n; ++i) fraction[i] = total += glm::distance(points[i - 1], points[i]);
    for (size_t i = 0; i < n; ++i) {
        fraction[i] = total > 0.0f ? fraction[i] / total : 0.0f;
        half[i] = std::fabs(widthCurve.evaluate(fraction[i])) * 0.5f;
    }
    std::vector<Vec3> dir(n - 1), side(n - 1);
    for (size_t k = 0; k + 1 < n; ++k) {
        // Points are projected onto the ribbon's plane so a ribbon along `facing` still shows.
        Vec3 d = points[k + 1] - points[k];
        d -= facing * glm::dot(d, facing);
        // A segment running along facing projects to nothing and borrows the previous direction.
        // The first one has none to borrow and takes a perpendicular to facing, with the next line
        // covering a facing along x.
        if (glm::length(d) < 1e-6f) d = k > 0 ? dir[k - 1] : glm::cross(facing, Vec3(1, 0, 0));
        if (glm::length(d) < 1e-6f) d = glm::cross(facing, Vec3(0, 0, 1));
        dir[k] = glm::normalize(d);
        side[k] = glm::normalize(glm::cross(facing, dir[k]));
    }

    const bool round = cornerVertices > 0;
    // Left and right vertex of the ribbon at point i, as seen by segment k.
    auto edge = [&](size_t i, size_t k, Vec3& left, Vec3& right) {
        Vec3 s = side[k];
        float len = half[i];
        // The result depends on i alone, so both segments meeting here get the same corners and
        // leave no gap. A right-angle bend has a dot of 0.707 and a length of 1.414 half widths;
        // the floor of 0.5 caps it at 2. Opposite sides sum to zero and keep the segment's own
        // side.
        if (!round && i > 0 && i + 1 < n) {
            // A mitre shared by both segments, no longer than twice the half width.
            const Vec3 sum = side[i - 1] + side[i];
            if (glm::length(sum) > 1e-4f) {
                s = glm::normalize(sum);
                len = half[i] / std::max(glm::dot(s, side[i]), 0.5f);
            }
        }
        left = points[i] + s * len;
        right = points[i] - s * len;
    };
    for (size_t k = 0; k + 1 < n; ++k) {
        Vec3 l0, r0, l1, r1;
        edge(k, k, l0, r0);
        edge(k + 1, k, l1, r1);
        const uint32_t a = m.addVertex(l0, facing, {fraction[k], 0.0f});
        const uint32_t b = m.addVertex(r0, facing, {fraction[k], 1.0f});
        const uint32_t c = m.addVertex(l1, facing, {fraction[k + 1], 0.0f});
        const uint32_t d = m.addVertex(r1, facing, {fraction[k + 1], 1.0f});
        m.addTriangle(a, b, c);
        m.addTriangle(c, b, d);
    }
    if (round)
        for (size_t i = 1; i + 1 < n; ++i) {
            // The outer side of the bend gets a rounded fill; the inner side overlaps.
            const float turn = glm::dot(dir[i], side[i - 1]);
            // turn is the sine of the bend within the ribbon's plane; a straight run leaves no gap
            // to fill.
            if (std::fabs(turn) < 1e-5f && glm::dot(dir[i], dir[i - 1]) > 0.0f) continue;
            // A positive turn bends towards side, so the gap opens on the opposite edge.
            const float outer = turn > 0.0f ? -1.0f : 1.0f;
            fan(m, points[i], arc(side[i - 1] * outer, side[i] * outer, cornerVertices), half[i], facing, fraction[i]);
        }
    if (capVertices > 0) {
        // The start cap bulges backwards and the end cap forwards, each starting from the edge of
        // its own segment.
        fan(m, points[0], halfTurn(side[0], -dir[0], capVertices), half[0], facing, 0.0f);
        fan(m, points[n - 1], halfTurn(side[n - 2], dir[n - 2], capVertices), half[n - 1], facing, 1.0f);
    }
    return m;
}

}  // namespace av

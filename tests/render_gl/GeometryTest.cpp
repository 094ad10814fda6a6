// Meshes built from shape descriptions and polylines: the faces the renderer culls by, the
// sizes the scene files give, and the ribbon's width, corners, caps and flatness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/MeshData.hpp"

namespace av {
namespace {

struct Extent {
    Vec3 min{1e9f}, max{-1e9f};
};

Extent extentOf(const MeshData& m) {
    Extent e;
    for (const auto& v : m.vertices) {
        e.min = glm::min(e.min, v.position);
        e.max = glm::max(e.max, v.position);
    }
    return e;
}

struct ShapeCase {
    const char* name;
    MeshKind kind;
    Vec3 size;
    float radius, length;
    Vec3 halfExtent;  // expected
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// At every detail the renderer draws: the far and coarse meshes stand in for the fine one.
TEST_P(ShapeTest, FacesPointOutAndTheSizeIsTheDescribedOne) {
    const ShapeCase& c = GetParam();
    size_t finer = 0;
    for (ShapeDetail detail : {ShapeDetail::Fine, ShapeDetail::Coarse, ShapeDetail::Far}) {
        SCOPED_TRACE(static_cast<int>(detail));
        const MeshData m = buildShape(c.kind, c.size, c.radius, c.length, detail);
        ASSERT_FALSE(m.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        const Extent e = extentOf(m);
        // Fewer sides lie inside the round shape: its size, less a little where a side falls.
        const float inside = detail == ShapeDetail::Fine ? 0.0f : 0.15f;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(e.max[axis], c.halfExtent[axis] + 1e-4f) << "axis " << axis;
            EXPECT_GE(e.max[axis], c.halfExtent[axis] * (1.0f - inside) - 1e-4f) << "axis " << axis;
            EXPECT_NEAR(e.min[axis], -e.max[axis], 1e-4f) << "axis " << axis;
        }
        // Every shape is convex and centred: a front face looks away from the centre, and its
        // winding (cross(b - a, c - a)) agrees with the normals lighting uses.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            const Vec3 centre = (a.position + b.position + d.position) / 3.0f;
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
            if (c.kind != MeshKind::Plane) ASSERT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3;
        }
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Round shapes lose sides at each coarser detail; flat ones have none to lose.
        const bool round = c.kind == MeshKind::Sphere || c.kind == MeshKind::Cylinder || c.kind == MeshKind::Wheel;
        if (finer > 0 && round) EXPECT_LT(m.indices.size(), finer);
        if (finer > 0 && !round) EXPECT_EQ(m.indices.size(), finer);
        finer = m.indices.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"box", MeshKind::Box, {2, 1, 4}, 0, 0, {1, 0.5f, 2}},
                      ShapeCase{"plane", MeshKind::Plane, {10, 3, 6}, 0, 0, {5, 0, 3}},
                      ShapeCase{"sphere", MeshKind::Sphere, {1, 1, 1}, 0.75f, 0, {0.75f, 0.75f, 0.75f}},
                      ShapeCase{"cylinder", MeshKind::Cylinder, {1, 1, 1}, 0.5f, 3, {0.5f, 1.5f, 0.5f}},
                      // A wheel's axle is x: the tyre's width along x, its radius in y and z.
                      ShapeCase{"wheel", MeshKind::Wheel, {1, 1, 1}, 0.35f, 0.25f, {0.125f, 0.35f, 0.35f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeTest, APlaneFacesUp) {
    const MeshData m = buildShape(MeshKind::Plane, {4, 0, 4}, 0, 0);
    for (const auto& v : m.vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(ShapeTest, TheBoundingRadiusHoldsEveryCorner) {
    const MeshData m = buildShape(MeshKind::Box, {2, 2, 2}, 0, 0);
    EXPECT_NEAR(m.boundingRadius(), std::sqrt(3.0f), 1e-5f);
}

// --- Ribbons ---

const Vec3 kDown{0, -1, 0};  // a route ribbon's object turned (90, 0, 0): its Z looks down

Curve constant(float width) { return Curve{Keyframe{0, width}, Keyframe{1, width}}; }

TEST(RibbonTest, LiesFlatAcrossItsFacingAtTheCurvesWidth) {
    const MeshData m = buildRibbon({{0, 0.2f, 0}, {10, 0.2f, 0}}, constant(2.0f), 0, 0, kDown);
    ASSERT_FALSE(m.empty());
    const Extent e = extentOf(m);
    EXPECT_NEAR(e.min.y, 0.2f, 1e-5f);
    EXPECT_NEAR(e.max.y, 0.2f, 1e-5f);
    EXPECT_NEAR(e.min.z, -1.0f, 1e-5f);
    EXPECT_NEAR(e.max.z, 1.0f, 1e-5f);
    EXPECT_NEAR(e.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(e.max.x, 10.0f, 1e-5f);
}

TEST(RibbonTest, FewerThanTwoDistinctPointsDrawNothing) {
    EXPECT_TRUE(buildRibbon({}, constant(2), 4, 4, kDown).empty());
    EXPECT_TRUE(buildRibbon({{3, 0, 3}}, constant(2), 4, 4, kDown).empty());
    EXPECT_TRUE(buildRibbon({{3, 0, 3}, {3, 0, 3}}, constant(2), 4, 4, kDown).empty());
}

TEST(RibbonTest, TheWidthFollowsTheCurveAlongTheLength) {
    // 0 wide at the start, 4 wide at the end, over a ribbon with an uneven middle point.
    const Curve widening{Keyframe{0, 0, 4, 4}, Keyframe{1, 4, 4, 4}};
    const MeshData m = buildRibbon({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}, widening, 0, 0, kDown);
    float atStart = 0, atMiddle = 0, atEnd = 0;
    for (const auto& v : m.vertices) {
        const float half = std::fabs(v.position.z);
        if (std::fabs(v.position.x) < 1e-4f) atStart = std::max(atStart, half);
        if (std::fabs(v.position.x - 2) < 1e-4f) atMiddle = std::max(atMiddle, half);
        if (std::fabs(v.position.x - 10) < 1e-4f) atEnd = std::max(atEnd, half);
    }
    EXPECT_NEAR(atStart, 0.0f, 1e-4f);
    EXPECT_NEAR(atMiddle, 0.4f, 1e-3f);  // a fifth of the length: width 0.8
    EXPECT_NEAR(atEnd, 2.0f, 1e-4f);
}

// How far the ribbon reaches from a point, looking along a direction in the ribbon's plane.
float reach(const MeshData& m, const Vec3& from, const Vec3& direction) {
    float best = 0;
    for (const auto& v : m.vertices) {
        const Vec3 d = v.position - from;
        if (glm::length(d) < 1e-6f) continue;
        if (glm::dot(glm::normalize(d), direction) > 0.999f) best = std::max(best, glm::length(d));
    }
    return best;
}

TEST(RibbonTest, CapVerticesRoundBothEndsOut) {
    const std::vector<Vec3> line{{0, 0, 0}, {10, 0, 0}};
    const MeshData flat = buildRibbon(line, constant(2), 0, 0, kDown);
    const MeshData capped = buildRibbon(line, constant(2), 0, 3, kDown);
    EXPECT_EQ(extentOf(flat).min.x, 0.0f);
    EXPECT_NEAR(extentOf(capped).min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(extentOf(capped).max.x, 11.0f, 1e-4f);
    // A half disc: a cap point half-way round the turn is a half width out, diagonally too.
    EXPECT_NEAR(reach(capped, {10, 0, 0}, glm::normalize(Vec3(1, 0, 1))), 1.0f, 1e-3f);
    EXPECT_GT(capped.vertices.size(), flat.vertices.size() + 2 * 3);
}

TEST(RibbonTest, CornerVerticesFillTheOutsideOfABend) {
    // A right-angle turn at (10, 0, 0): the outer corner of the bend faces (+x, -z).
    const std::vector<Vec3> bend{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    const Vec3 outward = glm::normalize(Vec3(1, 0, -1));
    const MeshData rounded = buildRibbon(bend, constant(2), 3, 0, kDown);
    EXPECT_NEAR(reach(rounded, {10, 0, 0}, outward), 1.0f, 1e-3f);
    // Without corner vertices the two edges meet in a mitre, sqrt(2) half widths out.
    const MeshData mitred = buildRibbon(bend, constant(2), 0, 0, kDown);
    EXPECT_NEAR(reach(mitred, {10, 0, 0}, outward), std::sqrt(2.0f), 1e-3f);
}

TEST(RibbonTest, APathAlongTheFacingStillShowsItsWidth) {
    // Points that only differ along the facing direction leave no segment in the ribbon's
    // plane; every vertex must still be finite.
    const MeshData m = buildRibbon({{0, 0, 0}, {0, 5, 0}, {3, 5, 0}}, constant(1), 2, 2, kDown);
    for (const auto& v : m.vertices) ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z));
}

}  // namespace
}  // namespace av

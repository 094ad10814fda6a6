#pragma once
// Triangle meshes built on the CPU from shape descriptions and polylines, ready to upload.
// Triangles are wound so that cross(b - a, c - a) points out of the surface; with the
// engine's left-handed space that is clockwise on screen, which the renderer culls by.
#include <cstdint>
#include <vector>

#include "platform/geometry/MeshShape.hpp"
#include "platform/math/Curve.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/RenderFields.hpp"

namespace av {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    bool empty() const { return indices.empty(); }
    // Radius of the sphere about the local origin that holds every vertex.
    float boundingRadius() const;
    // Adds a triangle wound to face the same way as its vertices' normals.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    uint32_t addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
};

// How many sides round shapes get: Coarse for things far away or seen on the map, Far for
// what covers only a few pixels.
enum class ShapeDetail { Fine, Coarse, Far };

// The shapes of MeshShape, centred on the object's origin (see MeshShape.hpp for the sizes).
MeshData buildShape(MeshKind kind, const Vec3& size, float radius, float length, ShapeDetail detail = ShapeDetail::Fine);

// A flat ribbon through points. The width at each point comes from widthCurve at the point's
// fraction of the length along the ribbon; cornerVertices > 0 rounds each bend with that many
// extra vertices (0: mitred), capVertices > 0 rounds both ends. The ribbon lies across
// `facing`, the direction its face looks along. Fewer than two distinct points give nothing.
MeshData buildRibbon(const std::vector<Vec3>& points, const Curve& widthCurve, int cornerVertices, int capVertices,
                     const Vec3& facing);

}  // namespace av

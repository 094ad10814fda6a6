#pragma once
// Collision shapes as plain descriptions in the owning object's own frame. The world
// builds its Bullet shapes from them, so scene code never touches Bullet.
#include "platform/math/Math.hpp"

#include <cstdint>
#include <vector>

namespace av {

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Compound };

struct ShapePart;

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f};               // Box
    float radius = 0.5f;                  // Sphere, Capsule
    float height = 2.0f;                  // Capsule: end to end along local Y, caps included
    std::vector<Vec3> vertices;           // Mesh
    std::vector<std::uint32_t> indices;   // Mesh: three per triangle
    std::vector<ShapePart> parts;         // Compound

    static Shape box(const Vec3& halfExtents);
    static Shape boxSize(const Vec3& size);
    static Shape sphere(float radius);
    // A capsule standing on local Y; height is its full length, so it is at least 2 * radius.
    static Shape capsule(float radius, float height);
    // A static triangle mesh (ground, roads, buildings). Not for dynamic bodies or triggers.
    static Shape mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    // Convex parts placed in the object's frame.
    static Shape compound(std::vector<ShapePart> parts);
};

struct ShapePart {
    Shape shape;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace av

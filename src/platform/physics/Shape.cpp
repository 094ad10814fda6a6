/*
 * Factories for shape descriptions: each sets the kind and the fields that kind uses, stores the
 * values as given and leaves the other fields at their defaults.
 */
#include "platform/physics/Shape.hpp"

#include <utility>

namespace av {

Shape Shape::box(const Vec3& halfExtents) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    return s;
}

// A full size of (2, 1, 4) becomes half extents of (1, 0.5, 2).
Shape Shape::boxSize(const Vec3& size) { return box(size * 0.5f); }

Shape Shape::sphere(float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

Shape Shape::capsule(float radius, float height) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

// Both lists are taken by value, so a caller that moves them in avoids a copy.
Shape Shape::mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    Shape s;
    s.kind = ShapeKind::Mesh;
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

Shape Shape::compound(std::vector<ShapePart> parts) {
    Shape s;
    s.kind = ShapeKind::Compound;
    s.parts = std::move(parts);
    return s;
}

}  // namespace av

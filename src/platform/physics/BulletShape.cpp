/*
 * Turns a Shape description into the Bullet collision shapes behind root(). The constructor runs
 * build once, and build calls itself for the parts of a compound. Finished shapes are pushed to
 * owned_, parts ahead of the compound that points at them, while the triangle data of a mesh sits
 * in mesh_. Sizes and indices are checked before Bullet gets them, and a bad one throws
 * std::invalid_argument.
 */
#include "platform/physics/BulletShape.hpp"

#include "platform/physics/BulletConvert.hpp"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <stdexcept>

namespace av::bullet {

namespace {

// NaN and infinity fail here as well as zero and negative sizes.
bool positive(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

BulletShape::BulletShape(const Shape& shape) { root_ = build(shape, true); }

BulletShape::~BulletShape() {
    // Compounds point at their children: drop the parents first.
    while (!owned_.empty()) owned_.pop_back();
}

btCollisionShape* BulletShape::build(const Shape& shape, bool topLevel) {
    switch (shape.kind) {
    case ShapeKind::Box: {
        const Vec3& h = shape.halfExtents;
        if (!positive(h.x) || !positive(h.y) || !positive(h.z))
            throw std::invalid_argument("box shape needs positive half extents");
        owned_.push_back(std::make_unique<btBoxShape>(toBt(h)));
        break;
    }
    case ShapeKind::Sphere:
        if (!positive(shape.radius)) throw std::invalid_argument("sphere shape needs a positive radius");
        owned_.push_back(std::make_unique<btSphereShape>(shape.radius));
        break;
    case ShapeKind::Capsule: {
        if (!positive(shape.radius)) throw std::invalid_argument("capsule shape needs a positive radius");
        // Written as a negated >= so that a NaN height is refused too. Radius 0.5 and height 2
        // pass and leave a straight part of 1.
        if (!(shape.height >= 2.0f * shape.radius))
            throw std::invalid_argument("capsule height is end to end and must be at least twice the radius");
        // Bullet's height is the straight part between the two caps.
        owned_.push_back(std::make_unique<btCapsuleShape>(shape.radius, shape.height - 2.0f * shape.radius));
        break;
    }
    case ShapeKind::Mesh: {
        if (!topLevel) throw std::invalid_argument("a mesh cannot be part of a compound shape");
        if (shape.indices.empty() || shape.indices.size() % 3 != 0)
            throw std::invalid_argument("mesh shape needs three indices per triangle");
        mesh_ = std::make_unique<btTriangleMesh>(true, false);
        for (size_t i = 0; i < shape.indices.size(); i += 3) {
            btVector3 corner[3];
            for (int k = 0; k < 3; ++k) {
                std::uint32_t index = shape.indices[i + k];
                if (index >= shape.vertices.size())
                    throw std::invalid_argument("mesh index past the end of the vertices");
                corner[k] = toBt(shape.vertices[index]);
            }
            mesh_->addTriangle(corner[0], corner[1], corner[2]);
        }
        // The Bullet shape keeps a pointer to the triangle data, so mesh_ has to outlive it; the
        // destructor empties owned_ before the members go.
        owned_.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true));
        break;
    }
    case ShapeKind::Compound: {
        if (shape.parts.empty()) throw std::invalid_argument("compound shape needs at least one part");
        auto compound = std::make_unique<btCompoundShape>(true, int(shape.parts.size()));
        for (const ShapePart& part : shape.parts) {
            // The child lands in owned_ before its compound does, which is what lets the
            // destructor drop parents first by popping from the back.
            btCollisionShape* child = build(part.shape, false);
            compound->addChildShape(btTransform(toBt(part.rotation), toBt(part.position)), child);
        }
        owned_.push_back(std::move(compound));
        break;
    }
    }
    // Each case pushes its own shape last, so the back is the shape for this call even after parts
    // were built.
    return owned_.back().get();
}

}  // namespace av::bullet

#pragma once
// Collider components: the shape of an object for the physics world. A collider with a
// Rigidbody on its object or a parent is part of that body; one without is a static body
// that follows its Transform. A trigger collider is always a volume of its own whose object's
// components hear onTriggerEnter / Stay / Exit.
//
// Shapes are in the object's own frame, offset by `center` and scaled by the object's world
// scale (taken when the body is built, and again whenever that scale changes).
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/physics/Shape.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};
    float friction = 0.5f;
    float bounciness = 0.0f;

    void awake() override;
    void onDestroy() override;

    // The shape in the object's frame for a world scale, center not applied.
    virtual Shape shape(const Vec3& scale) const = 0;
    // Triangles in world space for the navigation mesh (boxes, meshes, planes; round shapes by
    // their bounding box). Appends to out; indices count from out's current vertex count.
    virtual void worldTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const;

    // The Rigidbody this collider is part of, or null for a static collider and for triggers.
    Rigidbody* attachedRigidbody() const;
    // The physics object it belongs to (0 until built or while not in the world).
    OwnerId physicsOwner() const { return owner_; }

protected:
    template <class T>
    static void describeCommon(Schema<T>& s);

private:
    friend class PhysicsSystem;
    OwnerId owner_ = 0;
    bool registered_ = false;
};

class BoxCollider : public Collider {
public:
    static void describe(Schema<BoxCollider>& s);
    Vec3 size{1.0f};
    Shape shape(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    static void describe(Schema<SphereCollider>& s);
    float radius = 0.5f;
    Shape shape(const Vec3& scale) const override;
};

// Stands along the object's local Y; height is end to end, caps included.
class CapsuleCollider : public Collider {
public:
    static void describe(Schema<CapsuleCollider>& s);
    float radius = 0.5f;
    float height = 2.0f;
    Shape shape(const Vec3& scale) const override;
};

// A static triangle mesh: its own vertices and triangles when given, otherwise the
// MeshShape of its object (plane or box). Not for triggers or moving bodies.
class MeshCollider : public Collider {
public:
    static void describe(Schema<MeshCollider>& s);
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    Shape shape(const Vec3& scale) const override;
    void worldTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const override;
};

// Twelve triangles of a box (centre and half extents in the frame toWorld maps from), each
// wound so that cross(v1 - v0, v2 - v0) points out of the box.
void appendBoxTriangles(const Mat4& toWorld, const Vec3& centre, const Vec3& half, std::vector<Vec3>& vertices,
                        std::vector<std::uint32_t>& indices);

}  // namespace av

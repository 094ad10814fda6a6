/*
 * Gives the collider components their two geometric forms: a Shape for the physics world and plain
 * triangles in world space. awake and onDestroy sign a collider in and out of PhysicsSystem, which
 * later calls shape with the object's world scale. worldTriangles calls shape with a scale of 1
 * instead, because the matrix it multiplies by already carries the scale. A mesh collider without
 * triangles of its own takes its form from the MeshShape on its object.
 */
#include "platform/physics/Collider.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

Vec3 absolute(const Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// The object's world pose and scale as one matrix (scale taken positive: mirrored colliders
// would turn their triangles inside out).
Mat4 worldMatrix(const Transform& t) {
    // Scaling the columns of the rotation puts the scale first and the rotation second, so it acts
    // along the object's own axes.
    Mat4 m = glm::mat4_cast(t.rotation());
    const Vec3 s = absolute(t.lossyScale());
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t.position(), 1.0f);
    return m;
}

}  // namespace

void appendBoxTriangles(const Mat4& toWorld, const Vec3& centre, const Vec3& half, std::vector<Vec3>& vertices,
                        std::vector<std::uint32_t>& indices) {
    // Vertices already in the list keep their numbers; the indices of this box count from here.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
        // 101) is at +x, -y, +z.
        Vec3 corner = centre + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        vertices.push_back(Vec3(toWorld * Vec4(corner, 1.0f)));
    }
    // Corners of each face in an order that turns counter-clockwise seen from outside in a
    // right-handed reading of the numbers, which is what cross() measures.
    static const int faces[6][4] = {
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    static const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const glm::mat3 turn(toWorld);
    for (int f = 0; f < 6; ++f) {
        const Vec3 outward = turn * normals[f];
        for (int t = 0; t < 2; ++t) {
            // Splits the face as a fan from its first corner: {1, 3, 7, 5} becomes 1, 3, 7 and 1,
            // 7, 5.
            std::uint32_t a = base + faces[f][0], b = base + faces[f][t + 1], c = base + faces[f][t + 2];
            const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // A matrix that mirrors or a negative half extent can reverse the winding, so it is
            // measured on the transformed corners and turned round where it points inwards.
            if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
            indices.insert(indices.end(), {a, b, c});
        }
    }
}

namespace {

// Half extents of the box around a shape, in the object's frame.
Vec3 boundingHalfExtents(const Shape& shape) {
    switch (shape.kind) {
    case ShapeKind::Box: return shape.halfExtents;
    case ShapeKind::Sphere: return Vec3(shape.radius);
    case ShapeKind::Capsule: return {shape.radius, shape.height * 0.5f, shape.radius};
    default: break;
    }
    Vec3 lo(0.0f), hi(0.0f);
    for (size_t i = 0; i < shape.vertices.size(); ++i) {
        // The first vertex replaces the zero start value; otherwise the origin would be pulled
        // into a box that lies away from it. With no vertices the result is zero.
        lo = i ? glm::min(lo, shape.vertices[i]) : shape.vertices[i];
        hi = i ? glm::max(hi, shape.vertices[i]) : shape.vertices[i];
    }
    return (hi - lo) * 0.5f;
}

}  // namespace

template <class T>
void Collider::describeCommon(Schema<T>& s) {
    // The casts turn pointers to members of Collider into pointers to members of T, the type this
    // schema describes.
    s.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    s.field("center", static_cast<Vec3 T::*>(&Collider::center));
    s.field("friction", static_cast<float T::*>(&Collider::friction));
    s.field("bounciness", static_cast<float T::*>(&Collider::bounciness));
}

void Collider::awake() {
    // A repeated awake must not queue the collider twice. Adding only queues it; PhysicsSystem
    // builds the body later.
    if (registered_) return;
    registered_ = true;
    PhysicsSystem::of(engine()).add(*this);
}

void Collider::onDestroy() {
    // Looks the system up without creating it, since of() would make a new one just to remove
    // something from it.
    if (auto* system = engine().system<PhysicsSystem>()) system->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A trigger stays a volume of its own even below a Rigidbody, so it has no body to name.
    if (isTrigger) return nullptr;
    return gameObject().getComponentInParent<Rigidbody>();
}

void Collider::worldTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const {
    // Unit scale here, because worldMatrix applies the object's scale; passing it to shape as well
    // would apply it twice.
    const Shape s = shape(Vec3(1.0f));
    appendBoxTriangles(worldMatrix(transform()), center, boundingHalfExtents(s), vertices, indices);
}

// ---- boxes, spheres, capsules

void BoxCollider::describe(Schema<BoxCollider>& s) {
    describeCommon(s);
    s.field("size", &BoxCollider::size);
}

Shape BoxCollider::shape(const Vec3& scale) const { return Shape::boxSize(absolute(size * scale)); }

void SphereCollider::describe(Schema<SphereCollider>& s) {
    describeCommon(s);
    s.field("radius", &SphereCollider::radius);
}

Shape SphereCollider::shape(const Vec3& scale) const {
    const Vec3 a = absolute(scale);
    // A sphere has to stay round, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return Shape::sphere(radius * std::max({a.x, a.y, a.z}));
}

void CapsuleCollider::describe(Schema<CapsuleCollider>& s) {
    describeCommon(s);
    s.field("radius", &CapsuleCollider::radius);
    s.field("height", &CapsuleCollider::height);
}

Shape CapsuleCollider::shape(const Vec3& scale) const {
    const Vec3 a = absolute(scale);
    const float r = radius * std::max(a.x, a.z);
    // The height may not drop below the two caps, or BulletShape would throw. Radius 0.5 and
    // height 2 at scale (3, 1, 1) give r = 1.5 and a height raised from 2 to 3.
    return Shape::capsule(r, std::max(height * a.y, 2.0f * r));
}

// ---- meshes

void MeshCollider::describe(Schema<MeshCollider>& s) {
    describeCommon(s);
    s.field("vertices", &MeshCollider::vertices);
    s.field("triangles", &MeshCollider::triangles);
}

Shape MeshCollider::shape(const Vec3& scale) const {
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    if (!triangles.empty()) {
        for (const Vec3& p : vertices) v.push_back(p * absolute(scale));
        for (int i : triangles) {
            // Tested before the cast, which would turn -1 into a huge unsigned index. The upper
            // bound is checked when BulletShape reads the mesh.
            if (i < 0) throw std::invalid_argument("mesh collider triangle index below 0");
            idx.push_back(static_cast<std::uint32_t>(i));
        }
        return Shape::mesh(std::move(v), std::move(idx));
    }
    const MeshShape* mesh = getComponent<MeshShape>();
    if (!mesh) throw std::invalid_argument("mesh collider on '" + gameObject().name() + "' has no triangles and no MeshShape");
    Mat4 scaling = glm::scale(Mat4(1.0f), absolute(scale));
    if (mesh->shape == MeshKind::Plane) {
        const float hx = mesh->size.x * 0.5f, hz = mesh->size.z * 0.5f;
        for (Vec3 p : {Vec3(-hx, 0, -hz), Vec3(hx, 0, -hz), Vec3(hx, 0, hz), Vec3(-hx, 0, hz)})
            v.push_back(Vec3(scaling * Vec4(p, 1.0f)));
        // Wound to face up.
        idx = {0, 2, 1, 0, 3, 2};
    } else {
        Vec3 half = mesh->size * 0.5f;
        // Round kinds are replaced by the box around them, a cylinder standing along Y and a wheel
        // lying along X. A wheel of radius 0.4 and length 0.2 gets half extents (0.1, 0.4, 0.4).
        if (mesh->shape == MeshKind::Sphere) half = Vec3(mesh->radius);
        if (mesh->shape == MeshKind::Cylinder) half = Vec3(mesh->radius, mesh->length * 0.5f, mesh->radius);
        if (mesh->shape == MeshKind::Wheel) half = Vec3(mesh->length * 0.5f, mesh->radius, mesh->radius);
        appendBoxTriangles(scaling, Vec3(0.0f), half, v, idx);
    }
    return Shape::mesh(std::move(v), std::move(idx));
}

void MeshCollider::worldTriangles(std::vector<Vec3>& out, std::vector<std::uint32_t>& indices) const {
    const Shape s = shape(Vec3(1.0f));
    // The centre is applied innermost, so it is scaled and turned together with the vertices.
    const Mat4 toWorld = worldMatrix(transform()) * glm::translate(Mat4(1.0f), center);
    const auto base = static_cast<std::uint32_t>(out.size());
    for (const Vec3& p : s.vertices) out.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
    for (std::uint32_t i : s.indices) indices.push_back(base + i);
}

}  // namespace av

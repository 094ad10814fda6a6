// A raycast vehicle's wheel rays, cast by the vehicle's own caster, against the world's ray
// test with the same filter: over a triangle mesh ground (turned and shifted, with rolling
// cells), a kerb, a trigger and a second car, from many chassis poses, every ray must land on
// the same object at the very same fraction, point and normal.
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/physics/WheelRaycaster.hpp"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace av::test {
namespace {

// The world's closest hit, skipping what the wheel caster skips.
struct ReferenceRay : btCollisionWorld::ClosestRayResultCallback {
    ReferenceRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {
        // Bullet lets a ray meet an object only if each one's group is in the other's mask. All as
        // the group gets past the objects' masks, and leaving Trigger out of the mask drops the
        // triggers.
        m_collisionFilterGroup = int(CollisionGroup::All);
        m_collisionFilterMask = int(CollisionGroup::All & ~CollisionGroup::Trigger);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The chassis has to be skipped by identity, since the wheel's ray starts inside its box
        // and no group tells it from other bodies. Objects without contact response are skipped by
        // their flag too, whatever group they were added with.
        if (object == &chassis_ || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    // Held by reference, so the chassis must outlive the ray.
    const btCollisionObject& chassis_;
};

// One wheel's ray, cast by the vehicle's caster and by the world, from the wheel's top down
// its spring and radius.
struct BothRays {
    BothRays(btRaycastVehicle& vehicle, bullet::WheelRaycaster& caster, btCollisionWorld& world, const btCollisionObject& chassis,
             int wheel)
        : expected(from(vehicle, wheel), to(vehicle, wheel), chassis) {
        // Both casts take the same two end points, computed by the same functions, so an exact
        // comparison of the results is fair: no rounding can differ before the casts begin.
        object = caster.castRay(from(vehicle, wheel), to(vehicle, wheel), got);
        world.rayTest(from(vehicle, wheel), to(vehicle, wheel), expected);
        // The world fills in its normal only on a hit, so it is read only then. It is brought to
        // unit length because the test compares it component by component with the caster's.
        normal = expected.hasHit() ? expected.m_hitNormalWorld.normalized() : btVector3(0, 0, 0);
    }
    // The start is the wheel's connection in world space, which Bullet stores when
    // updateWheelTransform runs. After moving the chassis, that call must come before this one or
    // the ray starts at the old place.
    static btVector3 from(btRaycastVehicle& vehicle, int wheel) { return vehicle.getWheelInfo(wheel).m_raycastInfo.m_hardPointWS; }
    static btVector3 to(btRaycastVehicle& vehicle, int wheel) {
        const btWheelInfo& w = vehicle.getWheelInfo(wheel);
        return from(vehicle, wheel) + w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
    }

    btVehicleRaycaster::btVehicleRaycasterResult got;
    // Null means that the caster's ray met nothing. Otherwise it is compared by address with the
    // object the world's ray hit.
    const void* object = nullptr;
    ReferenceRay expected;
    btVector3 normal;
};

// Owns a bare Bullet world and what add() puts into it. The world keeps pointers to the
// dispatcher, broadphase, solver and configuration, so they are declared before it, which makes
// them outlive it.
struct Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btTriangleMesh mesh{true, false};

    ~Bullet() {
        // Members are destroyed in reverse order, so the objects would go before the world that
        // still lists them. They are taken out here, while both exist.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Takes over the shape and keeps it next to its object, because Bullet stores only a raw
    // pointer to it. The returned reference stays valid when more objects are added, since the
    // vector moves pointers and not the objects themselves.
    btCollisionObject& add(std::unique_ptr<btCollisionShape> shape, const btTransform& place, bool trigger = false) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(place);
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The mask of -1 accepts every group, so whether a ray meets the object is decided by the
        // object's group and the ray's own filter.
        world.addCollisionObject(o.get(), int(trigger ? CollisionGroup::Trigger : CollisionGroup::Static), -1);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
        return *objects.back();
    }
};

TEST(WheelRaycaster, EveryRayMeetsExactlyWhatTheWorldsRayMeets) {
    Bullet b;
    const int cells = 40;
    auto height = [](float x, float z) { return 0.04f * std::sin(1.7f * x) * std::cos(1.1f * z); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Cells are 0.5 m wide and the grid runs from -10 to 10 m. Multiples of 0.5 are exact
            // in float, so neighbouring cells compute identical corners and the surface has no
            // cracks for a ray to slip through.
            const float x0 = float(i - cells / 2) * 0.5f, z0 = float(j - cells / 2) * 0.5f, x1 = x0 + 0.5f, z1 = z0 + 0.5f;
            const btVector3 a(x0, height(x0, z0), z0), c(x1, height(x1, z0), z0), d(x1, height(x1, z1), z1),
                e(x0, height(x0, z1), z1);
            b.mesh.addTriangle(a, c, d);
            b.mesh.addTriangle(a, d, e);
        }
    // The mesh is added first and so becomes objects[0], which the count of hits on the mesh
    // relies on.
    b.add(std::make_unique<btBvhTriangleMeshShape>(&b.mesh, true),
          btTransform(btQuaternion(btVector3(0, 1, 0), 0.35f), btVector3(0.3f, -0.02f, 0.7f)));
    b.add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.07f, 1.5f)), btTransform(btQuaternion::getIdentity(), btVector3(1.0f, 0.05f, 0.5f)));
    b.add(std::make_unique<btBoxShape>(btVector3(1.0f, 0.2f, 1.0f)), btTransform(btQuaternion::getIdentity(), btVector3(-1.5f, 0.2f, -1.0f)),
          true);
    b.add(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)), btTransform(btQuaternion::getIdentity(), btVector3(-2.2f, 0.6f, 2.0f)));

    btBoxShape chassisShape(btVector3(0.9f, 0.3f, 2.0f));
    btVector3 inertia;
    chassisShape.calculateLocalInertia(1000.0f, inertia);
    // There is no motion state because the world is never stepped: the loop below sets the
    // chassis's pose by hand.
    btRigidBody chassis(1000.0f, nullptr, &chassisShape, inertia);
    b.world.addRigidBody(&chassis);
    bullet::WheelRaycaster caster(b.world, chassis, CollisionGroup::All);
    btRaycastVehicle vehicle(btRaycastVehicle::btVehicleTuning(), &chassis, &caster);
    vehicle.setCoordinateSystem(0, 1, 2);
    // The vehicle needs its caster when it is constructed, so the caster can learn of the vehicle
    // only afterwards. This has to happen before the first ray.
    caster.setVehicle(&vehicle);
    for (const btVector3& corner : {btVector3(0.8f, -0.1f, 1.4f), btVector3(-0.8f, -0.1f, 1.4f), btVector3(0.8f, -0.1f, -1.4f),
                                    btVector3(-0.8f, -0.1f, -1.4f)})
        vehicle.addWheel(corner, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f, btRaycastVehicle::btVehicleTuning(), false);

    // These counts guard against an empty success: if all the rays missed, or all hit the mesh,
    // the comparisons would pass while testing very little.
    int rays = 0, hits = 0, onMesh = 0;
    // 37 and 91 share no factor with 400, so k * 37 % 400 and k * 91 % 400 each take every value
    // from 0 to 399 once, in scattered order. Pose 0 is at x = -4, pose 1 at -4 + 0.0213 * 37,
    // about -3.21, and the largest x is about 4.5.
    for (int k = 0; k < 400; ++k) {
        // A spread of places, headings, tilts and heights, some with a ray inside the kerb.
        const float x = -4.0f + 0.0213f * float(k * 37 % 400), z = -4.0f + 0.0197f * float(k * 91 % 400);
        const btQuaternion turn = btQuaternion(btVector3(0, 1, 0), 0.11f * float(k)) *
                                  btQuaternion(btVector3(1, 0, 0), 0.05f * std::sin(float(k))) *
                                  btQuaternion(btVector3(0, 0, 1), 0.04f * std::cos(0.7f * float(k)));
        // The chassis's height swings between 0.15 and 0.75 m. At the top a level wheel starts at
        // 0.65 m and its 0.65 m ray ends at about 0, so over a dip in the mesh it finds nothing.
        chassis.setWorldTransform(btTransform(turn, btVector3(x, 0.45f + 0.3f * std::sin(0.3f * float(k)), z)));
        b.world.updateAabbs();
        // The order within a pose matters: place the chassis, refresh the wheels' world positions,
        // call clearHits, cast one ray for each wheel, then call stepDone.
        for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.updateWheelTransform(i, false);
        caster.clearHits();
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const BothRays ray(vehicle, caster, b.world, chassis, i);
            ++rays;
            ASSERT_EQ(ray.object, ray.expected.hasHit() ? ray.expected.m_collisionObject : nullptr) << "pose " << k << ", wheel " << i;
            if (!ray.object) continue;
            ++hits;
            if (ray.expected.m_collisionObject == b.objects[0].get()) ++onMesh;
            // Compared for exact equality, not within a tolerance: the two casts are expected to
            // give the same floats.
            ASSERT_EQ(ray.got.m_distFraction, ray.expected.m_closestHitFraction) << "pose " << k << ", wheel " << i;
            for (int a = 0; a < 3; ++a) {
                ASSERT_EQ(ray.got.m_hitPointInWorld[a], ray.expected.m_hitPointWorld[a]) << "pose " << k << ", wheel " << i;
                ASSERT_EQ(ray.got.m_hitNormalInWorld[a], ray.normal[a]) << "pose " << k << ", wheel " << i;
            }
        }
        caster.stepDone();
    }
    EXPECT_GT(onMesh, rays / 2) << "most rays land on the mesh";
    EXPECT_GT(hits - onMesh, 20) << "and some on the kerb and the car";
    EXPECT_LT(hits, rays) << "and some, from high up, on nothing";
}

// Rays straight down a roof's ridge meet both slopes at the same fraction: the world's ray
// keeps the first it tried, so the slope whose normal comes back tells the order.
TEST(WheelRaycaster, OnARidgeTheSameSlopeAsTheWorldsRay) {
    Bullet b;
    const btVector3 left0(-1, 0, -2), left1(-1, 0, 2), top0(0, 1, -2), top1(0, 1, 2), right0(1, 0, -2), right1(1, 0, 2);
    b.mesh.addTriangle(left0, top0, top1);
    b.mesh.addTriangle(left0, top1, left1);
    b.mesh.addTriangle(top0, right0, right1);
    b.mesh.addTriangle(top0, right1, top1);
    b.add(std::make_unique<btBvhTriangleMeshShape>(&b.mesh, true), btTransform::getIdentity());
    btBoxShape chassisShape(btVector3(0.2f, 0.1f, 1.6f));
    btRigidBody chassis(1.0f, nullptr, &chassisShape, btVector3(1, 1, 1));
    b.world.addRigidBody(&chassis);
    bullet::WheelRaycaster caster(b.world, chassis, CollisionGroup::All);
    btRaycastVehicle vehicle(btRaycastVehicle::btVehicleTuning(), &chassis, &caster);
    vehicle.setCoordinateSystem(0, 1, 2);
    caster.setVehicle(&vehicle);
    for (float z : {-1.4f, -0.55f, 0.3f, 1.15f})
        vehicle.addWheel(btVector3(0, -0.1f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f,
                         btRaycastVehicle::btVehicleTuning(), false);
    int ties = 0;
    for (int k = 0; k < 50; ++k) {
        // The wheels stay at x = 0, straight above the ridge, while z moves by at most 0.49 m and
        // keeps them within its 4 m length. A ray starts 1.4 m up at k = 0 and meets the ridge at
        // fraction 0.4 / 0.65, about 0.62.
        chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.5f + 0.002f * float(k), 0.01f * float(k))));
        b.world.updateAabbs();
        for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.updateWheelTransform(i, false);
        caster.clearHits();
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const BothRays ray(vehicle, caster, b.world, chassis, i);
            ASSERT_TRUE(ray.object);
            ASSERT_EQ(ray.got.m_distFraction, ray.expected.m_closestHitFraction);
            for (int a = 0; a < 3; ++a) ASSERT_EQ(ray.got.m_hitNormalInWorld[a], ray.normal[a]) << "pose " << k << ", wheel " << i;
            // Both slopes are at 45 degrees, so a hit on either has a normal x of about 0.71 in
            // size. With 50 poses of 4 wheels the count must reach 200.
            ties += std::abs(ray.normal.x()) > 0.5f;
        }
        caster.stepDone();
    }
    EXPECT_EQ(ties, 200) << "every ray met the ridge on a slope";
}

}  // namespace
}  // namespace av::test

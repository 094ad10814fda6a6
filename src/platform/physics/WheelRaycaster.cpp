#include "platform/physics/WheelRaycaster.hpp"

#include "platform/physics/PhysicsTypes.hpp"

#include <btBulletDynamicsCommon.h>

namespace av::bullet {

namespace {

struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& skip)
        : ClosestRayResultCallback(from, to), skip_(skip) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &skip_ || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    const btCollisionObject& skip_;
};

}  // namespace

WheelRaycaster::WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis, std::uint32_t mask)
    : world_(world), chassis_(chassis), mask_(mask & ~CollisionGroup::Trigger) {}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback callback(from, to, chassis_);
    callback.m_collisionFilterGroup = int(CollisionGroup::All);
    callback.m_collisionFilterMask = int(mask_);
    world_.rayTest(from, to, callback);
    const btCollisionObject* hit = callback.hasHit() ? callback.m_collisionObject : nullptr;
    hits_.push_back(hit);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace av::bullet

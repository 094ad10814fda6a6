#include "platform/physics/WheelRaycaster.hpp"

#include "platform/physics/PhysicsTypes.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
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

// The leaves of a tree that overlap a box, as btDbvt's own searches come to them.
struct CollectLeaves : btDbvt::ICollide {
    explicit CollectLeaves(std::vector<const btDbvtNode*>& found) : found_(found) {}
    void Process(const btDbvtNode* leaf) override { found_.push_back(leaf); }
    std::vector<const btDbvtNode*>& found_;
};

// The ray as the world's ray test hands it to the trees (btSingleRayCallback).
struct TreeRay {
    TreeRay(const btVector3& from, const btVector3& to) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int a = 0; a < 3; ++a) {
            inverse[a] = direction[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[a];
            signs[a] = inverse[a] < 0.0;
        }
        lambdaMax = direction.dot(to - from);
    }
    // The test the trees' ray walk (btDbvt::rayTestInternal) makes of each node.
    bool crosses(const btVector3& from, const btDbvtNode& leaf) const {
        const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
        btScalar tmin = 1.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
    }
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
};

}  // namespace

WheelRaycaster::WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis, std::uint32_t mask)
    : world_(world),
      trees_(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())),
      chassis_(chassis),
      mask_(mask & ~CollisionGroup::Trigger) {}

void WheelRaycaster::findNearby() {
    nearby_.clear();
    nearbyKnown_ = trees_ && vehicle_ && vehicle_->getNumWheels() > 0;
    if (!nearbyKnown_) return;
    // Each wheel's ray as btRaycastVehicle::rayCast makes it from the wheel's placing.
    nearMin_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    nearMax_ = -nearMin_;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
        const btVector3& from = wheel.m_raycastInfo.m_hardPointWS;
        const btVector3 to = from + wheel.m_raycastInfo.m_wheelDirectionWS * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        nearMin_.setMin(from);
        nearMin_.setMin(to);
        nearMax_.setMax(from);
        nearMax_.setMax(to);
    }
    // A leaf a ray crosses by a rounding error still overlaps the box with room to spare.
    const btVector3 slack(0.1f, 0.1f, 0.1f);
    const btDbvtVolume box = btDbvtVolume::FromMM(nearMin_ - slack, nearMax_ + slack);
    // The moving objects' tree first, then the still ones', as btDbvtBroadphase::rayTest.
    CollectLeaves collect(nearby_);
    for (const btDbvt& tree : trees_->m_sets) tree.collideTV(tree.m_root, box, collect);
}

bool WheelRaycaster::nearby(const btVector3& p) const {
    return p.x() >= nearMin_.x() && p.y() >= nearMin_.y() && p.z() >= nearMin_.z() && p.x() <= nearMax_.x() &&
           p.y() <= nearMax_.y() && p.z() <= nearMax_.z();
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback callback(from, to, chassis_);
    callback.m_collisionFilterGroup = int(CollisionGroup::All);
    callback.m_collisionFilterMask = int(mask_);
    if (!nearbyKnown_) findNearby();
    if (nearbyKnown_ && nearby(from) && nearby(to)) {
        // What the world's ray test does, on the leaves near the wheels alone: each leaf the
        // ray crosses, in the trees' order, is tried, until a hit at the ray's very start.
        const TreeRay ray(from, to);
        btTransform fromPlace, toPlace;
        fromPlace.setIdentity();
        fromPlace.setOrigin(from);
        toPlace.setIdentity();
        toPlace.setOrigin(to);
        for (const btDbvtNode* leaf : nearby_) {
            if (callback.m_closestHitFraction == btScalar(0)) break;
            if (!ray.crosses(from, *leaf)) continue;
            auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            if (callback.needsCollision(object->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(fromPlace, toPlace, object, object->getCollisionShape(),
                                                object->getWorldTransform(), callback);
        }
    } else {
        world_.rayTest(from, to, callback);
    }
    const btCollisionObject* hit = callback.hasHit() ? callback.m_collisionObject : nullptr;
    hits_.push_back(hit);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace av::bullet

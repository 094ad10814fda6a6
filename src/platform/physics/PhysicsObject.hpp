#pragma once
// The world's record of one body or trigger. Bullet's user pointer on the collision
// object points back here, which is how hits and contacts find their owner. Private.
#include "platform/physics/BulletShape.hpp"
#include "platform/physics/PhysicsTypes.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>

namespace av::bullet {

struct PhysicsObject {
    std::uint32_t id = 0;
    OwnerId owner = 0;
    bool isTrigger = false;
    BodyType type = BodyType::Static;
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    bool enabled = true;
    AxisLock freeze;
    std::uint32_t vehicle = 0;  // the vehicle built on this chassis, if any
    std::unique_ptr<BulletShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btPairCachingGhostObject> ghost;

    btCollisionObject* object() const {
        return body ? static_cast<btCollisionObject*>(body.get()) : ghost.get();
    }
    static PhysicsObject* of(const btCollisionObject* o) {
        return o ? static_cast<PhysicsObject*>(o->getUserPointer()) : nullptr;
    }
};

}  // namespace av::bullet

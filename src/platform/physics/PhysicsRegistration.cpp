/*
 * Enters the box, sphere, capsule and mesh colliders, the Rigidbody and the WheelCollider in a
 * ComponentRegistry, each under its class name as a string; the abstract Collider base is not
 * entered.
 */
#include "platform/physics/PhysicsRegistration.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerPlatformPhysics(ComponentRegistry& registry) {
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<WheelCollider>("WheelCollider");
}

}  // namespace av

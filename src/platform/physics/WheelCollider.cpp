/*
 * Registers a wheel with the physics system and answers where it is and whether it touches ground.
 * Once the wheel is in a vehicle, both answers come from the system; before that, the pose is
 * worked out from the object's Transform and the wheel counts as not grounded.
 */
#include "platform/physics/WheelCollider.hpp"

#include <algorithm>

#include "platform/app/Engine.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void WheelCollider::describe(Schema<WheelCollider>& s) {
    s.field("radius", &WheelCollider::radius);
    s.field("suspensionDistance", &WheelCollider::suspensionDistance);
    s.field("center", &WheelCollider::center);
    s.field("suspensionStiffness", &WheelCollider::suspensionStiffness);
    s.field("dampingCompression", &WheelCollider::dampingCompression);
    s.field("dampingRelaxation", &WheelCollider::dampingRelaxation);
    s.field("friction", &WheelCollider::friction);
    s.field("rollInfluence", &WheelCollider::rollInfluence);
}

void WheelCollider::awake() {
    if (registered_) return;
    registered_ = true;
    // Kept so that the pose and ground queries need no system lookup.
    system_ = &PhysicsSystem::of(engine());
    system_->add(*this);
}

void WheelCollider::onDestroy() {
    if (auto* system = engine().system<PhysicsSystem>()) system->remove(*this);
}

Rigidbody* WheelCollider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    if (inVehicle() && system_) {
        const Pose& pose = system_->wheelPose(*this);
        position = pose.position;
        rotation = pose.rotation;
        return;
    }
    const Transform& t = transform();
    rotation = t.rotation();
    // The offset turns with the object but is not scaled. With no rotation, a zero center and a
    // distance of 0.3, an object at height 1 has its wheel at 0.7; a negative distance counts as
    // 0.
    position = t.position() + rotation * (center - Vec3(0.0f, std::max(suspensionDistance, 0.0f), 0.0f));
}

bool WheelCollider::isGrounded() const { return inVehicle() && system_ && system_->wheelState(*this).grounded; }

}  // namespace av

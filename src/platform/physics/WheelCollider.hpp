#pragma once
// A physics wheel of the Rigidbody above it: a ray cast down from the wheel object's position
// (plus center), with a spring of suspensionDistance. The fields are read every physics step,
// so suspensionDistance, radius and the drive values may be changed at run time; the body
// then settles on the new springs.
#include "platform/math/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;
class PhysicsSystem;
class Rigidbody;

class WheelCollider : public Component {
public:
    static void describe(Schema<WheelCollider>& s);

    float radius = 0.35f;
    // Rest length of the spring, metres; below 0 the wheel sits on its connection.
    float suspensionDistance = 0.3f;
    Vec3 center{0.0f};
    // Spring and dampers per kilogram of the body's mass.
    float suspensionStiffness = 40.0f;
    float dampingCompression = 3.8f;
    float dampingRelaxation = 6.3f;
    float friction = 2.0f;
    float rollInfluence = 0.1f;

    // Drive, set by the car controller, applied at the next physics step.
    float motorTorque = 0.0f;  // newton metres; positive drives forward
    float brakeTorque = 0.0f;  // newton metres
    float steerAngle = 0.0f;   // degrees, positive to the right

    void awake() override;
    void onDestroy() override;

    // Where the wheel is after the last physics step, steering and spin included. Before the
    // wheel is in a vehicle: its object's pose, hanging suspensionDistance down.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    bool isGrounded() const;
    // The Rigidbody it belongs to, or null.
    Rigidbody* attachedRigidbody() const;
    bool inVehicle() const { return vehicle_.value != 0; }

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // set on waking; the engine's systems outlive every step
    VehicleId vehicle_;
    int index_ = -1;
    bool registered_ = false;
    // What the simulation was last given, to pass on only what changed.
    float appliedDistance_ = 0.0f;
    float appliedRadius_ = 0.0f;
};

}  // namespace av

#pragma once
// A moving body. The colliders on its object and on children without a Rigidbody of their own
// make up its shape; WheelColliders among them make it a raycast vehicle. A dynamic body
// writes its object's Transform after every physics step; a kinematic one follows it.
// Moving a dynamic body's Transform by hand teleports the body (its velocity is kept).
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/scene/Component.hpp"
#include "platform/schema/FieldCodec.hpp"

namespace av {

template <class T> class Schema;

// Axes physics may not move or turn the body about (world axes). Scene files give a list of
// names: ["FreezeRotationX", "FreezeRotationZ", "FreezePositionY"] or ["FreezeAll"].
struct RigidbodyConstraints {
    bool positionX = false, positionY = false, positionZ = false;
    bool rotationX = false, rotationY = false, rotationZ = false;
    bool anyPosition() const { return positionX || positionY || positionZ; }
    friend bool operator==(const RigidbodyConstraints&, const RigidbodyConstraints&) = default;
};

template <>
struct FieldCodec<RigidbodyConstraints> {
    static std::string name() { return "list of \"FreezePositionX\" ... \"FreezeRotationZ\", \"FreezeAll\""; }
    static void read(const Json& j, RigidbodyConstraints& v, ReadContext& ctx);
    static Json write(const RigidbodyConstraints& v);
};

class Rigidbody : public Component {
public:
    static void describe(Schema<Rigidbody>& s);

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping, 0 ... 1 per second
    float angularDrag = 0.05f;  // angular damping
    bool isKinematic = false;
    // Read every physics step, so components may set them at run time.
    bool freezeRotation = false;
    RigidbodyConstraints constraints;
    // In the object's frame; the body turns about it. Cars keep it low so they do not roll.
    Vec3 centerOfMass{0.0f};

    void awake() override;
    void onDestroy() override;

    // Velocities in world space; set before the body exists, they are given to it when built.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& v);
    void addForce(const Vec3& force);    // newtons, for the next physics step
    void addImpulse(const Vec3& impulse);
    // Puts the body there now (and its Transform), velocity dropped: for teleports.
    void moveTo(const Vec3& position);
    void moveTo(const Vec3& position, const Quat& rotation);
    bool isSleeping() const;

    BodyId body() const { return body_; }

private:
    friend class PhysicsSystem;
    BodyId body_;
    OwnerId record_ = 0;
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngular_{0.0f};
    bool registered_ = false;
};

}  // namespace av

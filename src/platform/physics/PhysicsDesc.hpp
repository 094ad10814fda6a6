#pragma once
// What the game asks the physics world to create: bodies, trigger volumes, wheels.
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/physics/Shape.hpp"

#include <cstdint>
#include <optional>

namespace av {

struct BodyDesc {
    Shape shape;
    BodyType type = BodyType::Static;
    float mass = 1.0f;  // Dynamic only; must be > 0
    Pose pose;
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    AxisLock freezeRotation;
    bool canSleep = true;
    // Unset: Static bodies are in Static and skip other statics; Kinematic bodies are in
    // Kinematic and skip statics; Dynamic bodies are in Default and meet everything.
    std::optional<std::uint32_t> group;
    std::optional<std::uint32_t> mask;
    OwnerId owner = 0;
};

// A volume that reports what is inside it and pushes nothing.
struct TriggerDesc {
    Shape shape;  // convex or compound of convex parts
    Pose pose;
    // Static bodies are not reported unless asked for: a trigger usually sits in static
    // scenery (a fuel pump in the road) and only cares about what moves through it.
    bool reportStatic = false;
    // Unset: group Trigger; mask everything but other triggers (and statics, see above).
    std::optional<std::uint32_t> group;
    std::optional<std::uint32_t> mask;
    OwnerId owner = 0;
};

// One wheel of a raycast vehicle, in the chassis body's frame. The wheel hangs from
// connection along direction; its centre sits suspensionDistance below the connection
// when the spring is at rest and can rise up to the connection itself.
struct WheelDesc {
    Vec3 connection{0.0f};
    Vec3 direction{0.0f, -1.0f, 0.0f};
    // Spin axis, pointing to the chassis's right. Forward is right x up: +Z with the defaults.
    Vec3 axle{1.0f, 0.0f, 0.0f};
    float suspensionDistance = 0.3f;  // rest length, metres; below 0 simulates as 0
    float radius = 0.35f;
    // Spring and dampers per kilogram of chassis mass: a car's weight shared by four
    // wheels compresses each spring by g / (4 * stiffness).
    float stiffness = 40.0f;
    float dampingCompression = 3.8f;
    float dampingRelaxation = 6.3f;
    float friction = 2.0f;  // grip: the largest friction impulse per unit of wheel load
    float rollInfluence = 0.1f;  // 1 rolls like a real car, lower keeps the body flatter
    float maxSuspensionForce = 50000.0f;  // newtons
};

// Where a wheel is after the last physics step.
struct WheelState {
    Pose pose;            // world pose of the wheel centre, with steering and spin
    bool grounded = false;
    Vec3 contactPoint{0.0f};
    Vec3 contactNormal{0.0f};
    OwnerId groundOwner = 0;
    std::uint32_t groundObject = 0;
    float suspensionLength = 0.0f;  // connection to wheel centre, metres
};

}  // namespace av

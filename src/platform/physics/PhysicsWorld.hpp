#pragma once
// The game's physics world on Bullet: rigid bodies, trigger volumes, raycast vehicles and
// queries. Bullet stays behind the pimpl; everything here is glm and plain values.
//
// Every object carries the OwnerId of the scene object that owns it, handed back in
// trigger events, ray hits and wheel contacts, so nothing has to guess what it hit.
//
// Stepping: step(dt) advances Bullet by exactly one step of dt. The scheduler calls it
// once per fixed tick (0.02 s); it is never given a variable frame time.
//
// Trigger events, gathered in takeTriggerEvents() in the order they happened:
// - after each step, one event per (trigger, other) pair: Enter on the first step the pair
//   overlaps, Stay on every later step while it still does (not on the Enter step), Exit on
//   the first step it no longer does. Overlap is measured at the poses the step produced and
//   means at least one contact point at distance <= 0 found that step; several points of one
//   pair still give one event, with the count.
// - static bodies are reported only to triggers that ask (TriggerDesc::reportStatic);
//   triggers meet other triggers only when both masks take the Trigger group.
// - a step's events are sorted by the trigger's creation order, then the other's;
// - removing or disabling a body or trigger ends its pairs at once: their Exit events
//   are queued at that moment (same sort), ahead of the next step's events.
//
// Bad handles and bad descriptions throw std::invalid_argument.
#include "platform/physics/PhysicsDesc.hpp"
#include "platform/physics/PhysicsTypes.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace av {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const Vec3& gravity);  // starts at (0, -9.81, 0)
    Vec3 gravity() const;

    void step(float dt);
    std::uint64_t stepCount() const;

    // Bodies.
    BodyId createBody(const BodyDesc& desc);
    void removeBody(BodyId body);  // also removes a vehicle built on it
    bool contains(BodyId body) const;
    // A disabled body leaves the world (its trigger pairs exit) but keeps its settings.
    void setEnabled(BodyId body, bool enabled);
    bool isEnabled(BodyId body) const;
    OwnerId owner(BodyId body) const;
    BodyType type(BodyId body) const;

    Pose pose(BodyId body) const;
    // Static and dynamic bodies jump there (a dynamic body keeps its velocity); a kinematic
    // body moves there during the next step, with the velocity that takes.
    void setPose(BodyId body, const Pose& pose);
    // A jump by delta that is not motion: velocities stay, and a kinematic body gets no push.
    void shift(BodyId body, const Vec3& delta);
    Vec3 linearVelocity(BodyId body) const;
    void setLinearVelocity(BodyId body, const Vec3& velocity);
    Vec3 angularVelocity(BodyId body) const;  // radians per second, world axes
    void setAngularVelocity(BodyId body, const Vec3& velocity);
    void applyImpulse(BodyId body, const Vec3& impulse, const Vec3& worldPoint);
    void applyForce(BodyId body, const Vec3& force);  // for the next step only
    void setFreezeRotation(BodyId body, AxisLock lock);
    AxisLock freezeRotation(BodyId body) const;
    bool isSleeping(BodyId body) const;
    void setCollisionFilter(BodyId body, std::uint32_t group, std::uint32_t mask);

    // Trigger volumes.
    TriggerId createTrigger(const TriggerDesc& desc);
    void removeTrigger(TriggerId trigger);
    bool contains(TriggerId trigger) const;
    void setEnabled(TriggerId trigger, bool enabled);
    bool isEnabled(TriggerId trigger) const;
    OwnerId owner(TriggerId trigger) const;
    Pose pose(TriggerId trigger) const;
    void setPose(TriggerId trigger, const Pose& pose);
    void shift(TriggerId trigger, const Vec3& delta);
    void setCollisionFilter(TriggerId trigger, std::uint32_t group, std::uint32_t mask);
    std::vector<TriggerEvent> takeTriggerEvents();

    // Raycast vehicles: wheels cast rays down from a dynamic chassis body. Wheel rays skip
    // the chassis and every trigger volume; rayMask narrows what else they may land on.
    VehicleId createVehicle(BodyId chassis, std::uint32_t rayMask = CollisionGroup::All);
    void removeVehicle(VehicleId vehicle);
    bool contains(VehicleId vehicle) const;
    BodyId chassis(VehicleId vehicle) const;
    int addWheel(VehicleId vehicle, const WheelDesc& desc);  // returns the wheel's index
    int wheelCount(VehicleId vehicle) const;
    WheelDesc wheelDesc(VehicleId vehicle, int wheel) const;
    void setWheelDesc(VehicleId vehicle, int wheel, const WheelDesc& desc);
    // The value read is the one written, even below 0 (which simulates as 0).
    float suspensionDistance(VehicleId vehicle, int wheel) const;
    void setSuspensionDistance(VehicleId vehicle, int wheel, float distance);
    void setEngineForce(VehicleId vehicle, int wheel, float newtons);
    // The most rolling resistance the wheel may put up, in newtons. As in Bullet, a wheel
    // with an engine force other than 0 ignores its brake.
    void setBrake(VehicleId vehicle, int wheel, float newtons);
    // Positive turns the wheel's front toward the chassis's right.
    void setSteering(VehicleId vehicle, int wheel, float degrees);
    float steering(VehicleId vehicle, int wheel) const;
    WheelState wheel(VehicleId vehicle, int wheel) const;
    const Pose& wheelPose(VehicleId vehicle, int wheel) const;  // wheel().pose, for asking every frame
    // Speed along the chassis's own +Z: negative when reversing.
    float speedKmh(VehicleId vehicle) const;

    // Queries. Triggers are skipped unless hitTriggers; mask picks the groups to consider.
    // As in Bullet, a ray that starts inside a shape does not hit that shape.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t mask = CollisionGroup::All,
                                      bool hitTriggers = false) const;
    // Objects the sphere touches, by creation order.
    std::vector<OverlapHit> overlapSphere(const Vec3& center, float radius,
                                          std::uint32_t mask = CollisionGroup::All,
                                          bool hitTriggers = false) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace av

#pragma once
// The scene's side of the physics world: it builds bodies, trigger volumes and vehicles from
// the Collider, Rigidbody and WheelCollider components, keeps them in step with the objects,
// steps the world once per fixed tick and hands trigger events to the components.
//
// Each fixed tick (after every fixedUpdate):
//  1. components woken since the last tick get their bodies (an object's first active frame);
//  2. bodies follow their objects: deactivated objects leave the world (their trigger pairs
//     exit), reactivated ones come back; static and kinematic bodies and triggers move to
//     their Transforms, a dynamic body whose Transform was moved by hand jumps there; wheel
//     settings and drive are passed on;
//  3. the world steps 0.02 s;
//  4. dynamic bodies write their Transforms;
//  5. trigger events, in the world's order, go to every active component on the trigger's
//     object: onTriggerEnter / Stay / Exit(other collider), each inside the failure convention.
// An object marked for destruction is out of the world from the next tick; one that goes
// before a tick comes leaves during its onDestroy. Either way the triggers it was in hear
// their exits while it still exists.
//
// A body made of several colliders reports its first collider (the Rigidbody's own object
// first) as the other collider of trigger events and query hits.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/physics/PhysicsDesc.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace av {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsSystem : public EngineSystem {
public:
    // The engine's physics system, made on first use.
    static PhysicsSystem& of(Engine& engine);

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    PhysicsWorld& world() { return world_; }
    void fixedStep(float dt) override;
    // Bodies of shifted objects jump with them, keeping their velocities.
    void objectsShifted(const std::vector<GameObject*>& roots, const Vec3& delta) override;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);

    // Builds what is waiting and brings every body in line with its object (steps 1 and 2
    // above, less the wheels' settings and drive, which only the step needs). Queries call it
    // first, so they see the scene as it is now; while nothing a body follows has moved or
    // been switched since the last time, there is nothing to do.
    void sync();

    Collider* collider(OwnerId owner) const;

    struct Hit {
        Collider* collider = nullptr;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};
        float distance = 0.0f;
    };
    std::optional<Hit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                               bool hitTriggers = false);
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, bool hitTriggers = false);

    // For the Rigidbody and WheelCollider components.
    Vec3 velocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, const Vec3& velocity, bool angular);
    void addForce(Rigidbody& body, const Vec3& force, bool impulse);
    // The body jumps to its object's Transform now, at rest.
    void teleport(Rigidbody& body);
    WheelState wheelState(const WheelCollider& wheel) const;
    const Pose& wheelPose(const WheelCollider& wheel) const;

    size_t bodyCount() const { return records_.size(); }
    // Wall-clock seconds spent in fixed steps (bodies, world, events), for benches.
    double stepSeconds() const { return stepSeconds_; }

private:
    struct Record {
        OwnerId id = 0;
        Ref<GameObject> object;  // the object whose Transform the body follows or writes
        Ref<Collider> primary;   // reported as the other collider
        Ref<Rigidbody> rigidbody;
        // Every collider that could be part of a body, with whether it is in the shape now.
        std::vector<std::pair<Ref<Collider>, bool>> parts;
        std::vector<Ref<WheelCollider>> wheels;
        std::vector<WheelDesc> wheelDescs;
        // The drive, brake and steering each wheel was last given: the same again is not
        // handed on (the world keeps them until told otherwise).
        struct Drive {
            float force = std::numeric_limits<float>::quiet_NaN();
            float brake = std::numeric_limits<float>::quiet_NaN();
            float steer = std::numeric_limits<float>::quiet_NaN();
        };
        std::vector<Drive> wheelDrive;
        BodyId body;
        TriggerId trigger;
        VehicleId vehicle;
        BodyType type = BodyType::Static;
        Pose pose;                // the object's world pose the body was last put at or wrote
        Vec3 scale{1.0f};         // the object's world scale the shape was built with
        Vec3 comOffset{0.0f};     // body origin in the object's frame (scaled centre of mass)
        AxisLock freeze;
        RigidbodyConstraints constraints;
        bool kinematic = false;
        bool enabled = true;
        bool rebuild = false;
        // The last full look found the body in the world and active, at the object's pose
        // and scale of this stamp, with the world's switches of this count: while both read
        // the same, only the body's own settings can have changed.
        bool seen = false;
        uint32_t seenStamp = 0;
        uint64_t seenSwitches = 0;
        bool inWorld() const { return body || trigger; }
    };

    void buildPending();
    void build(Record& record);
    void buildRigidbody(Record& record, Rigidbody& body);
    void buildCollider(Record& record, Collider& collider);
    void removeFromWorld(Record& record);
    // Steps 1 and 2; the wheels only for the step.
    void followAll(bool wheels);
    void follow(Record& record, bool wheels);
    // The body's own settings (rotation locks, constraints) and, if asked, the wheels'.
    void followSettings(Record& record, Rigidbody* body, bool wheels);
    void followWheels(Record& record);
    void writeBack(Record& record);
    // Takes the world's trigger events, naming their colliders while the bodies still say
    // which they are (a body about to be rebuilt reports another collider afterwards).
    void collectEvents();
    // Hands every collected trigger event to the components.
    void deliverEvents();
    Record* record(OwnerId id);
    const Record* record(OwnerId id) const;
    Record* recordOf(const Rigidbody& body);

    Engine& engine_;
    PhysicsWorld world_;
    std::map<OwnerId, Record> records_;  // by id, which is creation order
    struct Event {
        TriggerEventKind kind;
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    std::vector<Event> events_;
    std::vector<Ref<Rigidbody>> pendingBodies_;
    std::vector<Ref<Collider>> pendingColliders_;
    std::vector<Ref<WheelCollider>> pendingWheels_;
    OwnerId nextId_ = 1;
    double stepSeconds_ = 0.0;
    bool anyPending_ = false;
    // Since the last followAll: something waits to be rebuilt, or, by the world's counts,
    // may have been switched or moved.
    bool rebuildDue_ = false;
    uint64_t followedSwitches_ = ~uint64_t(0);
    uint64_t followedMoves_ = 0;
};

}  // namespace av

/*
 * Keeps the physics world and the scene in step. Components queue themselves through add, and
 * buildPending turns the queues into records, one for a Rigidbody with its parts or one for a lone
 * collider or trigger. fixedStep carries scene changes into the world, steps it, writes dynamic
 * bodies back to their Transforms and then delivers trigger events. Queries call sync first, so
 * they see changes made between steps. The pose in a record is the last one both sides agreed on;
 * a Transform that differs from it was moved by hand.
 */
#include "platform/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/app/WorldShift.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

// Compared exactly, so the smallest move counts. writeBack stores the pose as the Transform gives
// it back, which keeps an untouched object equal.
bool samePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

Pose worldPose(const Transform& t) { return {t.position(), t.rotation()}; }

AxisLock lockOf(const Rigidbody& rb) {
    // freezeRotation locks the three axes whatever the single constraints say.
    if (rb.freezeRotation) return AxisLock::all();
    return {rb.constraints.rotationX, rb.constraints.rotationY, rb.constraints.rotationZ};
}

bool sameLock(AxisLock a, AxisLock b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether a collider counts towards its body's shape at this moment. The answer is stored at build
// time and compared again in follow.
bool partIn(const Collider& c) {
    return c.enabled() && c.gameObject().activeInHierarchy() && !c.gameObject().beingDestroyed();
}

// The parts of a Rigidbody: colliders and wheels on its object and on children that do not
// carry a Rigidbody of their own. Hidden colliders are listed too, so that showing them later
// is noticed.
void gather(GameObject& o, bool root, std::vector<Collider*>& parts, std::vector<WheelCollider*>& wheels) {
    // A nested Rigidbody takes its whole subtree with it; the root is exempt because it carries
    // the Rigidbody being gathered for.
    if (!root && o.getComponent<Rigidbody>()) return;
    if (o.beingDestroyed()) return;
    for (Collider* c : o.getComponents<Collider>())
        if (!c->isTrigger) parts.push_back(c);
    // Unlike colliders, wheels on hidden objects are left out of the list.
    if (o.activeInHierarchy())
        for (WheelCollider* w : o.getComponents<WheelCollider>()) wheels.push_back(w);
    for (GameObject* child : o.children()) gather(*child, false, parts, wheels);
}

WheelDesc wheelDesc(const WheelCollider& w, const Pose& body) {
    const Transform& t = w.transform();
    WheelDesc d;
    // Turned into the body's frame, whose origin is the centre of mass and not the object's own
    // origin. With an unturned body at (0, 1, 0), a wheel at (1, 0.5, 2) with no centre offset
    // connects at (1, -0.5, 2). Direction and axle keep the WheelDesc defaults.
    d.connection = glm::inverse(body.rotation) * (t.position() + t.rotation() * w.center - body.position);
    d.suspensionDistance = w.suspensionDistance;
    d.radius = w.radius;
    d.stiffness = w.suspensionStiffness;
    d.dampingCompression = w.dampingCompression;
    d.dampingRelaxation = w.dampingRelaxation;
    d.friction = w.friction;
    d.rollInfluence = w.rollInfluence;
    return d;
}

// The wheel's settings as last handed to the world (the spring's length apart).
bool sameSettings(const WheelCollider& w, const WheelDesc& given) {
    // suspensionDistance is left out because followWheels has a separate, smaller call for a
    // change of that alone.
    return w.radius == given.radius && w.suspensionStiffness == given.stiffness &&
           w.dampingCompression == given.dampingCompression && w.dampingRelaxation == given.dampingRelaxation &&
           w.friction == given.friction && w.rollInfluence == given.rollInfluence;
}

}  // namespace

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
    if (auto* s = engine.system<PhysicsSystem>()) return *s;
    auto made = std::make_unique<PhysicsSystem>(engine);
    // The reference is taken before the pointer is moved away; the object itself stays where it is
    // when the engine takes ownership.
    PhysicsSystem& s = *made;
    engine.addSystem(std::move(made));
    return s;
}

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {}
PhysicsSystem::~PhysicsSystem() = default;

// ---- registration

void PhysicsSystem::add(Collider& collider) {
    // Nothing is built here. A queued collider that is gone by the time buildPending runs is
    // skipped there.
    pendingColliders_.push_back(Ref<Collider>(&collider));
    anyPending_ = true;
}

void PhysicsSystem::add(Rigidbody& body) {
    pendingBodies_.push_back(Ref<Rigidbody>(&body));
    anyPending_ = true;
}

void PhysicsSystem::add(WheelCollider& wheel) {
    pendingWheels_.push_back(Ref<WheelCollider>(&wheel));
    anyPending_ = true;
}

void PhysicsSystem::remove(Collider& collider) {
    // A body's part carries the id of the Rigidbody's record, while a static collider or trigger
    // has a record of its own; the two cases part ways below.
    Record* r = record(collider.owner_);
    if (!r) return;
    if (Rigidbody* rb = r->rigidbody.tryGet()) {
        // One part of a body goes: the body leaves now, while the part can still be named in
        // the exits, and comes back without it.
        if (rb->gameObject().beingDestroyed()) return;  // the whole body goes with its Rigidbody
        // Saved where buildRigidbody looks for it. Once the body has left the world, follow has no
        // velocity to read for the rebuild.
        rb->pendingVelocity_ = velocity(*rb);
        removeFromWorld(*r);
        collectEvents();
        deliverEvents();
        collider.owner_ = 0;
        r->rebuild = true;
        rebuildDue_ = true;
        return;
    }
    removeFromWorld(*r);
    // Events find their colliders through records_, so they are collected and delivered while the
    // record is still there; erasing it comes last.
    collectEvents();
    deliverEvents();
    collider.owner_ = 0;
    records_.erase(r->id);
}

void PhysicsSystem::remove(Rigidbody& body) {
    Record* r = recordOf(body);
    if (!r) return;
    removeFromWorld(*r);
    collectEvents();
    deliverEvents();
    // Cleared after delivery, so callbacks can still reach the record through the Rigidbody.
    body.record_ = 0;
    records_.erase(r->id);
}

void PhysicsSystem::remove(WheelCollider& wheel) {
    if (!wheel.inVehicle()) return;
    Rigidbody* rb = wheel.attachedRigidbody();
    Record* r = rb ? recordOf(*rb) : nullptr;
    // The vehicle is built again without this wheel, unless the whole object is going and a
    // rebuild would be wasted.
    if (r && !rb->gameObject().beingDestroyed()) r->rebuild = rebuildDue_ = true;
    wheel.vehicle_ = {};
    wheel.index_ = -1;
}

PhysicsSystem::Record* PhysicsSystem::record(OwnerId id) {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

const PhysicsSystem::Record* PhysicsSystem::record(OwnerId id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

PhysicsSystem::Record* PhysicsSystem::recordOf(const Rigidbody& body) { return body.record_ ? record(body.record_) : nullptr; }

Collider* PhysicsSystem::collider(OwnerId owner) const {
    const Record* r = record(owner);
    // For a Rigidbody this is the first usable part found at build time, so a hit on another part
    // is reported as that one. It is null for a body without usable colliders.
    return r ? r->primary.tryGet() : nullptr;
}

// ---- building

void PhysicsSystem::buildPending() {
    if (!anyPending_) return;
    anyPending_ = false;
    // The queues are emptied into locals first, so a component added while building joins the next
    // round and does not disturb these loops. The flag is lowered beforehand for the same reason.
    auto bodies = std::move(pendingBodies_);
    auto colliders = std::move(pendingColliders_);
    auto wheels = std::move(pendingWheels_);
    pendingBodies_.clear();
    pendingColliders_.clear();
    pendingWheels_.clear();

    // Bodies go first: building one claims the colliders below it by setting their owner, and the
    // collider loop then passes over them.
    for (const auto& ref : bodies) {
        Rigidbody* rb = ref.tryGet();
        // A record already set means the Rigidbody was queued twice or built before.
        if (!rb || rb->record_ || rb->gameObject().beingDestroyed()) continue;
        Record fresh;
        fresh.id = nextId_++;
        fresh.rigidbody = Ref<Rigidbody>(rb);
        fresh.object = rb->gameObject().ref();
        rb->record_ = fresh.id;
        // Built in place in the map, since build fills in the stored record and not the local one.
        build(records_.emplace(fresh.id, std::move(fresh)).first->second);
    }
    for (const auto& ref : colliders) {
        Collider* c = ref.tryGet();
        if (!c || c->owner_ || c->gameObject().beingDestroyed()) continue;
        if (Rigidbody* rb = c->attachedRigidbody()) {
            // Woken after its body was built (an object shown later): the body takes it in.
            if (Record* r = recordOf(*rb)) r->rebuild = rebuildDue_ = true;
            continue;
        }
        Record fresh;
        fresh.id = nextId_++;
        fresh.primary = Ref<Collider>(c);
        fresh.object = c->gameObject().ref();
        c->owner_ = fresh.id;
        build(records_.emplace(fresh.id, std::move(fresh)).first->second);
    }
    for (const auto& ref : wheels) {
        WheelCollider* w = ref.tryGet();
        // Wheels taken up by a body built above are already in a vehicle. A wheel with no
        // Rigidbody over it leaves the queue without effect.
        if (!w || w->inVehicle() || w->gameObject().beingDestroyed()) continue;
        if (Rigidbody* rb = w->attachedRigidbody())
            if (Record* r = recordOf(*rb)) r->rebuild = rebuildDue_ = true;
    }
}

void PhysicsSystem::build(Record& r) {
    if (Rigidbody* rb = r.rigidbody.tryGet()) {
        engine_.runStep(*rb, "physics body", [&] { buildRigidbody(r, *rb); });
    } else if (Collider* c = r.primary.tryGet()) {
        engine_.runStep(*c, "physics body", [&] { buildCollider(r, *c); });
    }
    // A new record counts as enabled even for a hidden object; the next follow finds the
    // difference and switches it off in the world.
    r.enabled = true;
}

void PhysicsSystem::buildRigidbody(Record& r, Rigidbody& rb) {
    const Transform& t = rb.transform();
    r.scale = t.lossyScale();
    r.pose = worldPose(t);
    // The world's body sits at the centre of mass, so poses cross this offset in both directions.
    // An offset of (0, -0.5, 0) at scale 2 becomes (0, -1, 0): an unturned object at y = 3 has its
    // body at y = 2, and writeBack takes the offset off again.
    r.comOffset = rb.centerOfMass * glm::abs(r.scale);
    r.kinematic = rb.isKinematic;
    r.type = rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    r.freeze = lockOf(rb);
    r.constraints = rb.constraints;
    const Pose body{r.pose.position + r.pose.rotation * r.comOffset, r.pose.rotation};
    const Quat toBody = glm::inverse(body.rotation);

    std::vector<Collider*> parts;
    std::vector<WheelCollider*> wheels;
    gather(rb.gameObject(), true, parts, wheels);

    BodyDesc d;
    std::vector<ShapePart> placed;
    Collider* primary = nullptr;
    r.parts.clear();
    for (Collider* p : parts) {
        // Hidden parts are claimed too, so buildPending does not give them static bodies of their
        // own and remove can find the record.
        p->owner_ = r.id;
        r.parts.emplace_back(Ref<Collider>(p), partIn(*p));
        if (!r.parts.back().second) continue;
        const Transform& pt = p->transform();
        const Vec3 scale = pt.lossyScale();
        Shape s = p->shape(scale);
        if (s.kind == ShapeKind::Mesh) {
            // The mesh stays in r.parts as included, so follow sees no change in it and does not
            // rebuild the body over and over.
            engine_.failures().report(p, p->typeName(), p->gameObject().name(), "physics body",
                                      "a mesh collider cannot be part of a moving body");
            continue;
        }
        const Vec3 centre = pt.position() + pt.rotation() * (p->center * scale);
        // Placed relative to the centre of mass, in the body's frame. With an unturned body at (0,
        // 1, 0), a part centred at (0, 3, 0) sits at (0, 2, 0).
        placed.push_back({std::move(s), toBody * (centre - body.position), glm::normalize(toBody * pt.rotation())});
        // The first usable part lends its friction and bounciness to the whole body and stands for
        // it in hits and events.
        if (!primary) primary = p;
    }
    if (placed.empty()) {
        // A body with no collider still moves; it touches nothing.
        d.shape = Shape::sphere(0.05f);
        d.group = 0u;
        d.mask = 0u;
    } else if (placed.size() == 1 && glm::length(placed[0].position) < 1e-6f &&
               std::abs(std::abs(placed[0].rotation.w) - 1.0f) < 1e-6f) {
        // A single part that sits on the centre of mass unturned needs no compound around it. The
        // test takes w near 1 or -1, as q and -q are the same rotation.
        d.shape = placed[0].shape;
    } else {
        d.shape = Shape::compound(std::move(placed));
    }
    d.type = r.type;
    d.mass = rb.mass;
    d.pose = body;
    d.friction = primary ? primary->friction : 0.5f;
    d.restitution = primary ? primary->bounciness : 0.0f;
    // Bullet's damping is a fraction from 0 to 1, so a drag of 2.5 is handed over as 1.
    d.linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    d.angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    d.freezeRotation = r.freeze;
    d.owner = r.id;
    r.body = world_.createBody(d);
    rb.body_ = r.body;
    r.primary = Ref<Collider>(primary);
    // Hands on velocities that were set before the body existed or saved before a rebuild.
    if (r.type == BodyType::Dynamic) {
        world_.setLinearVelocity(r.body, rb.pendingVelocity_);
        world_.setAngularVelocity(r.body, rb.pendingAngular_);
    }

    r.wheels.clear();
    r.wheelDescs.clear();
    r.wheelDrive.clear();
    // The three wheel lists run in parallel: entry i of each belongs to the same wheel, and
    // followWheels relies on that.
    if (!wheels.empty() && r.type == BodyType::Dynamic) {
        r.vehicle = world_.createVehicle(r.body);
        for (WheelCollider* w : wheels) {
            WheelDesc desc = wheelDesc(*w, body);
            w->index_ = world_.addWheel(r.vehicle, desc);
            w->vehicle_ = r.vehicle;
            // Remembers the length given to the world, so followWheels sends it again only after a
            // change.
            w->appliedDistance_ = w->suspensionDistance;
            r.wheels.push_back(Ref<WheelCollider>(w));
            r.wheelDescs.push_back(desc);
            r.wheelDrive.emplace_back();
        }
    }
}

void PhysicsSystem::buildCollider(Record& r, Collider& c) {
    const Transform& t = c.transform();
    r.scale = t.lossyScale();
    r.pose = worldPose(t);
    r.type = BodyType::Static;
    Shape s = c.shape(r.scale);
    const Vec3 offset = c.center * glm::abs(r.scale);
    if (offset != Vec3(0.0f)) {
        // A mesh cannot be part of a compound, so its vertices are moved instead. Other shapes are
        // wrapped in a compound of one part that carries the offset.
        if (s.kind == ShapeKind::Mesh) {
            for (Vec3& v : s.vertices) v += offset;
        } else {
            s = Shape::compound({ShapePart{std::move(s), offset, Quat(1.0f, 0.0f, 0.0f, 0.0f)}});
        }
    }
    if (c.isTrigger) {
        TriggerDesc d;
        d.shape = std::move(s);
        d.pose = r.pose;
        d.owner = r.id;
        r.trigger = world_.createTrigger(d);
    } else {
        BodyDesc d;
        d.shape = std::move(s);
        d.type = BodyType::Static;
        d.pose = r.pose;
        d.friction = c.friction;
        d.restitution = c.bounciness;
        d.owner = r.id;
        r.body = world_.createBody(d);
    }
}

void PhysicsSystem::removeFromWorld(Record& r) {
    if (r.body) world_.removeBody(r.body);  // takes its vehicle along
    if (r.trigger) world_.removeTrigger(r.trigger);
    // With the handles cleared, a second call leaves the world alone. The record and its id stay,
    // ready for build to fill again.
    r.body = {};
    r.trigger = {};
    r.vehicle = {};
    for (const auto& ref : r.wheels)
        if (WheelCollider* w = ref.tryGet()) {
            w->vehicle_ = {};
            w->index_ = -1;
        }
    if (Rigidbody* rb = r.rigidbody.tryGet()) rb->body_ = {};
}

// ---- following the scene

void PhysicsSystem::sync() {
    // Read before buildPending, which lowers the flag.
    const bool built = anyPending_;
    buildPending();
    const World& scene = engine_.world();
    // The way out for repeated queries: with nothing built, no rebuild due and both scene counters
    // where followAll left them, the records need no visit.
    if (!built && !rebuildDue_ && scene.switches() == followedSwitches_ && scene.watchedMoves() == followedMoves_) return;
    followAll(false);
}

void PhysicsSystem::followAll(bool wheels) {
    buildPending();
    // Lowered before the loop, so a rebuild asked for while following is kept for the next round.
    rebuildDue_ = false;
    for (auto& [id, r] : records_) follow(r, wheels);
    // Every followed transform has its world values worked out now, so any move from here on is counted.
    followedSwitches_ = engine_.world().switches();
    followedMoves_ = engine_.world().watchedMoves();
}

void PhysicsSystem::follow(Record& r, bool wheels) {
    GameObject* o = r.object.tryGet();
    if (!o) return;
    Rigidbody* rb = r.rigidbody.tryGet();
    Transform& t = o->transform();
    t.watchMoves();
    const uint32_t stamp = t.poseStamp();
    const uint64_t switches = engine_.world().switches();
    // The short path: nothing that could affect shape, place or visibility has changed, so the
    // settings are enough. isKinematic is compared directly, next to the stamp and the counter.
    if (r.seen && !r.rebuild && stamp == r.seenStamp && switches == r.seenSwitches &&
        !(rb && rb->isKinematic != r.kinematic)) {
        followSettings(r, rb, wheels);
        return;
    }
    // Stays false on the early returns below, so a hidden or unbuilt object gets the full check
    // again next time.
    r.seen = false;
    bool rebuildNeeded = r.rebuild || (r.inWorld() && (t.lossyScale() != r.scale || (rb && rb->isKinematic != r.kinematic)));
    // A part shown, hidden or switched off since the build changes the shape of the body.
    for (const auto& [part, included] : r.parts)
        if (const Collider* c = part.tryGet(); c && partIn(*c) != included) rebuildNeeded = true;
    // A hidden object is not rebuilt yet. r.rebuild stays set, so the work is done once the object
    // is shown.
    if (rebuildNeeded && o->activeInHierarchy() && !o->beingDestroyed()) {
        r.rebuild = false;
        // Carries the motion over the rebuild. If remove has already taken the body out, r.body is
        // empty and the velocity saved there is left as it is.
        if (rb && r.body && r.type == BodyType::Dynamic) {
            rb->pendingVelocity_ = world_.linearVelocity(r.body);
            rb->pendingAngular_ = world_.angularVelocity(r.body);
        }
        removeFromWorld(r);
        // Collected before build can choose another primary collider, so the events name the one
        // that stood for the body until now. They are delivered later, not in the middle of a walk
        // over records_.
        collectEvents();
        build(r);
    }
    if (!r.inWorld()) return;

    // An object marked for destruction is out of the world until it goes.
    bool active = o->activeInHierarchy() && !o->beingDestroyed();
    // A lone collider follows its own enabled switch. For a Rigidbody the switches of its parts
    // were dealt with by the rebuild above.
    if (!rb) {
        const Collider* c = r.primary.tryGet();
        active = active && c && c->enabled();
    }
    if (active != r.enabled) {
        if (r.body) world_.setEnabled(r.body, active);
        if (r.trigger) world_.setEnabled(r.trigger, active);
        r.enabled = active;
    }
    // r.pose keeps its old value while hidden, so a move made in the meantime is noticed when the
    // object comes back.
    if (!active) return;

    const Pose now = worldPose(t);
    if (!samePose(now, r.pose)) {
        const Pose body{now.position + now.rotation * r.comOffset, now.rotation};
        if (r.body) world_.setPose(r.body, body);
        if (r.trigger) world_.setPose(r.trigger, body);
        r.pose = now;
    }
    r.seen = true;
    r.seenStamp = stamp;
    r.seenSwitches = switches;
    followSettings(r, rb, wheels);
}

void PhysicsSystem::followSettings(Record& r, Rigidbody* rb, bool wheels) {
    if (rb) {
        const AxisLock lock = lockOf(*rb);
        if (!sameLock(lock, r.freeze)) {
            world_.setFreezeRotation(r.body, lock);
            r.freeze = lock;
        }
        // Position locks are not handed to the world; writeBack enforces them from this copy after
        // the step.
        r.constraints = rb->constraints;
    }
    if (wheels && r.vehicle) followWheels(r);
}

void PhysicsSystem::followWheels(Record& r) {
    for (size_t i = 0; i < r.wheels.size(); ++i) {
        WheelCollider* w = r.wheels[i].tryGet();
        // The entry of a wheel that has left stays in the list, so the indices of the three lists
        // keep matching.
        if (!w || w->index_ < 0) continue;
        WheelDesc& applied = r.wheelDescs[i];
        // A radius of 0 or less, or NaN, holds back the whole change, and the divisions below go
        // on with the last applied radius.
        if (!sameSettings(*w, applied) && w->radius > 0.0f) {
            // Starts from the applied values to keep the connection, direction and axle from the
            // build.
            WheelDesc wanted = applied;
            wanted.radius = w->radius;
            wanted.stiffness = w->suspensionStiffness;
            wanted.dampingCompression = w->dampingCompression;
            wanted.dampingRelaxation = w->dampingRelaxation;
            wanted.friction = w->friction;
            wanted.rollInfluence = w->rollInfluence;
            wanted.suspensionDistance = w->suspensionDistance;
            world_.setWheelDesc(r.vehicle, w->index_, wanted);
            applied = wanted;
            w->appliedDistance_ = wanted.suspensionDistance;
        } else if (w->suspensionDistance != w->appliedDistance_) {
            world_.setSuspensionDistance(r.vehicle, w->index_, w->suspensionDistance);
            applied.suspensionDistance = w->suspensionDistance;
            w->appliedDistance_ = w->suspensionDistance;
        }
        const float radius = applied.radius;
        Record::Drive& given = r.wheelDrive[i];
        // Torque over radius is the force at the tread: 350 at radius 0.35 gives 1000. The negated
        // == also holds for NaN, which equals nothing, so such a value counts as changed.
        if (const float force = w->motorTorque / radius; !(force == given.force)) {
            world_.setEngineForce(r.vehicle, w->index_, force);
            given.force = force;
        }
        // A negative brake torque counts as no brake.
        if (const float brake = std::max(0.0f, w->brakeTorque) / radius; !(brake == given.brake)) {
            world_.setBrake(r.vehicle, w->index_, brake);
            given.brake = brake;
        }
        if (!(w->steerAngle == given.steer)) {
            world_.setSteering(r.vehicle, w->index_, w->steerAngle);
            given.steer = w->steerAngle;
        }
    }
}

void PhysicsSystem::writeBack(Record& r) {
    // Static and kinematic bodies are led by their Transforms, so nothing comes back from the
    // world for them.
    if (!r.enabled || !r.body || r.type != BodyType::Dynamic) return;
    GameObject* o = r.object.tryGet();
    if (!o) return;
    Pose p = world_.pose(r.body);
    if (r.constraints.anyPosition()) {
        // The centre of mass at the last agreed pose. A locked axis returns to it and loses its
        // speed: with y locked at 2, a step that ends at 1.98 is put back to 2 with v.y = 0.
        const Vec3 before = r.pose.position + r.pose.rotation * r.comOffset;
        Vec3 v = world_.linearVelocity(r.body);
        const bool frozen[3] = {r.constraints.positionX, r.constraints.positionY, r.constraints.positionZ};
        for (int a = 0; a < 3; ++a)
            if (frozen[a]) {
                p.position[a] = before[a];
                v[a] = 0.0f;
            }
        world_.setPose(r.body, p);
        world_.setLinearVelocity(r.body, v);
    }
    Transform& t = o->transform();
    // The offset is turned by the new rotation before it is taken off, since the centre of mass
    // turns with the object.
    t.setPosition(p.position - p.rotation * r.comOffset);
    t.setRotation(p.rotation);
    // Read back from the Transform and not copied from p, as rounding on the way through a parent
    // would otherwise look like a move by hand. The new stamp keeps the next follow on its short
    // path.
    r.pose = worldPose(t);
    r.seenStamp = t.poseStamp();
}

void PhysicsSystem::objectsShifted(const std::vector<GameObject*>& roots, const Vec3& delta) {
    for (auto& [id, r] : records_) {
        GameObject* o = r.object.tryGet();
        if (!o || !r.inWorld()) continue;
        const int times = timesShifted(*o, roots);
        if (times == 0) continue;
        // The distance grows with the count: delta (-100, 0, 0) counted twice is a jump of (-200,
        // 0, 0).
        const Vec3 jump = delta * static_cast<float>(times);
        if (r.body) world_.shift(r.body, jump);
        if (r.trigger) world_.shift(r.trigger, jump);
        // The next sync then sees no move by hand (beyond rounding, which it sets right).
        r.pose.position += jump;
    }
}

// ---- stepping and events

void PhysicsSystem::fixedStep(float dt) {
    const auto began = std::chrono::steady_clock::now();
    // Scene changes have to be in the world before it steps, and this is the one pass that
    // includes the wheels.
    followAll(true);
    world_.step(dt);
    // Bodies are written back before the first callback runs, so callbacks find the scene as it is
    // after the step.
    for (auto& [id, r] : records_) writeBack(r);
    collectEvents();
    deliverEvents();
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void PhysicsSystem::collectEvents() {
    for (const TriggerEvent& e : world_.takeTriggerEvents()) {
        const Record* tr = record(e.triggerOwner);
        const Record* ot = record(e.otherOwner);
        // Kept as references to colliders and not as ids, because a record may be erased before
        // delivery. An event with no collider left to name on either side is dropped.
        if (tr && ot && tr->primary.tryGet() && ot->primary.tryGet()) events_.push_back({e.kind, tr->primary, ot->primary});
    }
}

void PhysicsSystem::deliverEvents() {
    // Moved to a local first: a callback that destroys a collider can come back here through
    // remove, and must neither deliver these events again nor change the list being walked.
    const std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        Collider* trigger = e.trigger.tryGet();
        Collider* other = e.other.tryGet();
        // An earlier callback in this round may have destroyed either one.
        if (!trigger || !other) continue;
        GameObject& object = trigger->gameObject();
        // A trigger switched off, hidden or destroyed with something inside still hears it
        // leave, so whatever followed the enter (a place's panel) is undone.
        const bool exit = e.kind == TriggerEventKind::Exit;
        if (!exit && (!object.activeInHierarchy() || object.beingDestroyed())) continue;
        const char* step = e.kind == TriggerEventKind::Enter ? "onTriggerEnter"
                           : e.kind == TriggerEventKind::Stay ? "onTriggerStay"
                                                               : "onTriggerExit";
        // By index: a callback may add components to the object.
        for (size_t i = 0; i < object.components().size(); ++i) {
            Component* c = object.components()[i].get();
            // On an exit only the component's own switch counts, since isActiveAndEnabled would
            // silence the components of a hidden object.
            if (exit ? !c->enabled() : !c->isActiveAndEnabled()) continue;
            engine_.runStep(*c, step, [c, other, kind = e.kind] {
                if (kind == TriggerEventKind::Enter) c->onTriggerEnter(*other);
                else if (kind == TriggerEventKind::Stay) c->onTriggerStay(*other);
                else c->onTriggerExit(*other);
            });
        }
    }
}

// ---- queries and body access

std::optional<PhysicsSystem::Hit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                         bool hitTriggers) {
    // Brings in what has moved since the last step, so the ray meets objects where the scene has
    // them now.
    sync();
    auto hit = world_.raycast(origin, direction, maxDistance, CollisionGroup::All, hitTriggers);
    if (!hit) return std::nullopt;
    return Hit{collider(hit->owner), hit->point, hit->normal, hit->distance};
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& centre, float radius, bool hitTriggers) {
    sync();
    std::vector<Collider*> found;
    // Different hits can resolve to the same primary collider; it is listed once, at its first
    // place.
    for (const OverlapHit& h : world_.overlapSphere(centre, radius, CollisionGroup::All, hitTriggers))
        if (Collider* c = collider(h.owner); c && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    return found;
}

Vec3 PhysicsSystem::velocity(const Rigidbody& body) const {
    // Before the body is built, the answer is the velocity it will start with.
    return body.body_ ? world_.linearVelocity(body.body_) : body.pendingVelocity_;
}

void PhysicsSystem::setVelocity(Rigidbody& body, const Vec3& v, bool angular) {
    // Kept until buildRigidbody gives it to a dynamic body.
    if (!body.body_) {
        (angular ? body.pendingAngular_ : body.pendingVelocity_) = v;
        return;
    }
    if (angular) world_.setAngularVelocity(body.body_, v);
    else world_.setLinearVelocity(body.body_, v);
}

void PhysicsSystem::addForce(Rigidbody& body, const Vec3& force, bool impulse) {
    // Lets a force reach a body whose Rigidbody was added just before. If there is still no body,
    // the force is dropped and not kept.
    buildPending();
    if (!body.body_) return;
    // Applied at the body's position, which is its centre of mass, so the impulse adds no spin.
    if (impulse) world_.applyImpulse(body.body_, force, world_.pose(body.body_).position);
    else world_.applyForce(body.body_, force);
}

void PhysicsSystem::teleport(Rigidbody& body) {
    buildPending();
    Record* r = recordOf(body);
    // The pending values are cleared as well, or a body not yet built would start with the old
    // motion.
    body.pendingVelocity_ = Vec3(0.0f);
    body.pendingAngular_ = Vec3(0.0f);
    if (!r || !r->body) return;
    const Pose now = worldPose(body.transform());
    // The Transform already holds the destination, so the caller moves the object before calling
    // this.
    world_.setPose(r->body, {now.position + now.rotation * r->comOffset, now.rotation});
    // Records the jump as agreed, so follow does not take it for a move by hand.
    r->pose = now;
    if (r->type == BodyType::Dynamic) {
        world_.setLinearVelocity(r->body, Vec3(0.0f));
        world_.setAngularVelocity(r->body, Vec3(0.0f));
    }
}

WheelState PhysicsSystem::wheelState(const WheelCollider& wheel) const {
    return world_.wheel(wheel.vehicle_, wheel.index_);
}

const Pose& PhysicsSystem::wheelPose(const WheelCollider& wheel) const { return world_.wheelPose(wheel.vehicle_, wheel.index_); }

}  // namespace av

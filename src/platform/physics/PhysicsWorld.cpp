/*
 * Runs the physics world on Bullet, keeping bodies, trigger volumes and raycast vehicles in one
 * Impl that the public methods reach through handles. A new body or trigger enters both Bullet's
 * world and the objects map, and its Bullet user pointer leads from a hit or contact back to its
 * record and owner. A step prepares the cars, advances Bullet, lets the cars read the result and
 * then measures trigger overlaps at the new poses. Trigger events gather in a queue, together with
 * the exits of objects that were disabled or removed, until takeTriggerEvents empties it. An
 * object leaving the world has its pairs ended and its neighbours woken first, while its owner and
 * broadphase pairs can still be found.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/BulletShape.hpp"
#include "platform/physics/PhysicsObject.hpp"
#include "platform/physics/RaycastCar.hpp"
#include "platform/physics/TriggerTracker.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace av {

using namespace bullet;

struct PhysicsWorld::Impl {
    // Declared in build order; destroyed in reverse, the world before what it uses.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Lets the broadphase tell ghost objects about their pairs; without it each ghost's own pair
    // cache, which gatherTriggerEvents walks, would stay empty.
    btGhostPairCallback ghostPairs;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // Ordered maps: walking them is walking creation order, which keeps events and
    // queries the same from run to run.
    std::map<std::uint32_t, std::unique_ptr<PhysicsObject>> objects;
    std::map<std::uint32_t, std::unique_ptr<RaycastCar>> vehicles;
    std::map<std::uint32_t, std::uint32_t> vehicleChassis;  // vehicle -> chassis object
    // Counts from 1 because 0 is the empty handle. Bodies and triggers draw from it together and
    // numbers are not handed out again after a removal, so a stale handle does not reach a newer
    // object.
    std::uint32_t nextObject = 1;
    std::uint32_t nextVehicle = 1;
    std::uint64_t steps = 0;

    TriggerTracker tracker;
    // Filled by publish, from the measurement after a step and from endPairs in between, and kept
    // in that order until taken.
    std::vector<TriggerEvent> events;

    Impl() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // This filter affects the world's own collision pass alone. gatherTriggerEvents calls
        // defaultNearCallback directly, so trigger pairs are still measured there.
        dispatcher.setNearCallback(skipTriggerPairs);
        // Bounds of sleeping and static objects are refreshed where they move (setPose),
        // not every pass over a town full of static scenery.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    }

    // Triggers push nothing, so the world's own pass has nothing to do for their pairs.
    static void skipTriggerPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
        for (btBroadphaseProxy* proxy : {pair.m_pProxy0, pair.m_pProxy1})
            if (static_cast<btCollisionObject*>(proxy->m_clientObject)->getInternalType() ==
                btCollisionObject::CO_GHOST_OBJECT)
                return;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    // The cars go first because they were built on the world and the chassis bodies. The objects
    // map is destroyed before the world, so whatever is still in the world must be taken out here,
    // or Bullet would be left holding pointers to destroyed bodies. Disabled objects have already
    // left.
    ~Impl() {
        vehicles.clear();
        for (auto& [id, object] : objects)
            if (object->enabled) leaveWorld(*object);
    }

    // Bodies and triggers share one map, so the kind is checked as well as the number: if object 3
    // is a trigger, BodyId 3 throws just as an unknown number does.
    PhysicsObject& get(std::uint32_t id, bool trigger) {
        auto it = objects.find(id);
        if (it == objects.end() || it->second->isTrigger != trigger)
            throw std::invalid_argument(trigger ? "no such trigger" : "no such body");
        return *it->second;
    }
    PhysicsObject& body(BodyId id) { return get(id.value, false); }
    PhysicsObject& trigger(TriggerId id) { return get(id.value, true); }

    RaycastCar& vehicle(VehicleId id) {
        auto it = vehicles.find(id.value);
        if (it == vehicles.end()) throw std::invalid_argument("no such vehicle");
        return *it->second;
    }

    // A record has either a body or a ghost, never both: createBody fills the one and
    // createTrigger the other. The casts keep all 32 bits, so the All mask becomes -1 with the
    // same bits set.
    void enterWorld(PhysicsObject& o) {
        if (o.body)
            world.addRigidBody(o.body.get(), int(o.group), int(o.mask));
        else
            world.addCollisionObject(o.ghost.get(), int(o.group), int(o.mask));
    }

    void leaveWorld(PhysicsObject& o) {
        if (o.body)
            world.removeRigidBody(o.body.get());
        else
            world.removeCollisionObject(o.ghost.get());
    }

    // Bodies resting on something that goes away must fall, not sleep in the air.
    void wakeNeighbours(PhysicsObject& o) {
        // The neighbours are found through the broadphase pairs, so this must run before
        // leaveWorld, which drops the proxy and its pairs. An object that is not in the world has
        // no proxy and wakes nothing.
        btBroadphaseProxy* proxy = o.object()->getBroadphaseHandle();
        if (!proxy) return;
        btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            btBroadphaseProxy* other = nullptr;
            // The object may stand on either side of a pair; if it is on neither, other stays null
            // and the pair is passed over.
            if (pairs[p].m_pProxy0 == proxy) other = pairs[p].m_pProxy1;
            if (pairs[p].m_pProxy1 == proxy) other = pairs[p].m_pProxy0;
            if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate(true);
        }
    }

    // The object's pairs end now; their exits go out ahead of the next step's events.
    void endPairs(PhysicsObject& o) {
        // Must run while the object is still in the map, since publish looks owners up there and
        // would otherwise report 0. The cars are told too, so that none goes on treating the
        // object as the ground under a wheel.
        std::vector<TriggerChange> changes;
        tracker.forget(o.id, changes);
        publish(changes);
        for (auto& [id, car] : vehicles) car->forgetGround(o.id);
    }

    void publish(const std::vector<TriggerChange>& changes) {
        for (const TriggerChange& c : changes) {
            events.push_back({c.kind, ownerOf(c.trigger), ownerOf(c.other), c.trigger, c.other, c.contacts});
        }
    }

    // Gives 0, the "no owner" value, for a number that is no longer in the map.
    OwnerId ownerOf(std::uint32_t id) const {
        auto it = objects.find(id);
        return it == objects.end() ? 0 : it->second->owner;
    }

    void setEnabled(PhysicsObject& o, bool enabled) {
        // Asking for the present state does nothing, which keeps an object from being added to or
        // taken out of Bullet's world twice.
        if (o.enabled == enabled) return;
        if (!enabled) {
            // Pairs end and neighbours wake before the object leaves, because both need what
            // leaving destroys or what the tracker still remembers. The record itself stays, so
            // the handle remains valid and the object can be enabled again.
            endPairs(o);
            wakeNeighbours(o);
            leaveWorld(o);
        } else {
            enterWorld(o);
            // A body that was asleep when it was switched off starts awake, so it reacts to
            // whatever changed around it meanwhile. Ghosts need no such call, as they never go to
            // sleep.
            if (o.body) o.body->activate(true);
        }
        if (o.vehicle) vehicles.at(o.vehicle)->setInWorld(enabled);
        o.enabled = enabled;
    }

    void setFilter(PhysicsObject& o, std::uint32_t group, std::uint32_t mask) {
        // For a disabled object the bits are only stored; enterWorld uses them when it is enabled
        // again.
        o.group = group;
        o.mask = mask;
        // Re-adding is the sure way to make the broadphase drop and rebuild the pairs.
        if (o.enabled) {
            leaveWorld(o);
            enterWorld(o);
        }
    }

    void removeObject(std::uint32_t id) {
        PhysicsObject& o = *objects.at(id);
        // The car holds the chassis body, so it must be gone before the erase below destroys that
        // body. The object's pairs must likewise end before the erase, while its owner can still
        // be looked up.
        if (o.vehicle) removeVehicle(o.vehicle);
        if (o.enabled) {
            endPairs(o);
            wakeNeighbours(o);
            leaveWorld(o);
        }
        objects.erase(id);
    }

    // Clears both halves of the link, the map entry and the chassis's own vehicle number, so that
    // the body can carry a new vehicle later. An unknown number is passed over quietly here; the
    // public removeVehicle checks it first.
    void removeVehicle(std::uint32_t id) {
        vehicles.erase(id);
        auto chassis = vehicleChassis.find(id);
        if (chassis != vehicleChassis.end()) {
            auto object = objects.find(chassis->second);
            if (object != objects.end()) object->second->vehicle = 0;
            vehicleChassis.erase(chassis);
        }
    }

    // Trigger pairs are measured once per step, after it, at the poses it produced: the
    // world's own collision pass runs before integration and would report a step late.
    void gatherTriggerEvents() {
        // Bullet found its pairs before moving the bodies, so bounds and pairs are refreshed once
        // more. Otherwise a body that entered a trigger during this step would have no pair to
        // measure yet.
        world.updateAabbs();
        world.computeOverlappingPairs();
        std::vector<TriggerOverlap> overlaps;
        btManifoldArray manifolds;
        for (auto& [id, o] : objects) {
            if (!o->isTrigger || !o->enabled) continue;
            btPairCachingGhostObject* ghost = o->ghost.get();
            btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
            for (int p = 0; p < pairs.size(); ++p) {
                btBroadphasePair& pair = pairs[p];
                // Only what overlaps now counts: Bullet keeps contact points from earlier
                // steps while their refreshed depth stays negative, which holds a body that
                // slides out through the far face "inside" for many steps.
                if (pair.m_algorithm) {
                    manifolds.resize(0);
                    pair.m_algorithm->getAllContactManifolds(manifolds);
                    for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
                }
                // Runs the narrow phase for this one pair and refills the contact points cleared
                // above. A pair that still has no algorithm afterwards is not one Bullet can or
                // may collide, so it is skipped.
                btCollisionDispatcher::defaultNearCallback(pair, dispatcher, world.getDispatchInfo());
                if (!pair.m_algorithm) continue;
                // The manifolds are collected afresh because the algorithm may only just have been
                // created, or may have made new manifolds during the call.
                manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(manifolds);
                int contacts = 0;
                for (int m = 0; m < manifolds.size(); ++m) {
                    const btPersistentManifold* manifold = manifolds[m];
                    // Bullet also keeps points for shapes that are close but not touching, with a
                    // positive distance. With distances of -0.10, 0.00 and 0.02 the count is 2; a
                    // pair with only the last would count as no overlap.
                    for (int c = 0; c < manifold->getNumContacts(); ++c)
                        if (manifold->getContactPoint(c).getDistance() <= 0.0f) ++contacts;
                }
                if (contacts == 0) continue;
                // The ghost can be either proxy of the pair, so the first one is taken and swapped
                // for the second if it turns out to be the trigger itself.
                auto* other = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
                if (other == ghost) other = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
                if (const PhysicsObject* record = PhysicsObject::of(other))
                    overlaps.push_back({id, record->id, contacts});
            }
        }
        // The tracker compares this step's full list with the pairs it remembers and answers with
        // the changes. The list therefore has to cover every enabled trigger; one left out would
        // look as if its pairs had ended.
        std::vector<TriggerChange> changes;
        tracker.update(std::move(overlaps), changes);
        publish(changes);
    }
};

namespace {

std::uint32_t defaultGroup(BodyType type) {
    switch (type) {
    case BodyType::Static: return CollisionGroup::Static;
    case BodyType::Kinematic: return CollisionGroup::Kinematic;
    case BodyType::Dynamic: return CollisionGroup::Default;
    }
    // Reached only by a value outside the enum.
    return CollisionGroup::Default;
}

// Static and kinematic bodies leave out the Static group, because neither is pushed by scenery.
// Since both sides must agree, a kinematic body and a static one form no pair even though the
// static body's mask includes Kinematic. Dynamic bodies meet everything whose own mask allows it.
std::uint32_t defaultMask(BodyType type) {
    return type == BodyType::Dynamic ? CollisionGroup::All : CollisionGroup::All & ~CollisionGroup::Static;
}

// One factor per world axis, 0 for locked and 1 for free: locking x and z gives (0, 1, 0), which
// leaves only turning about the vertical.
btVector3 angularFactor(AxisLock lock) {
    return {lock.x ? 0.0f : 1.0f, lock.y ? 0.0f : 1.0f, lock.z ? 0.0f : 1.0f};
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vec3& gravity) { impl_->world.setGravity(toBt(gravity)); }
Vec3 PhysicsWorld::gravity() const { return toVec3(impl_->world.getGravity()); }

void PhysicsWorld::step(float dt) {
    // Written as a negated test so that NaN is refused along with zero and negative times.
    if (!(dt > 0.0f)) throw std::invalid_argument("physics step needs a positive time");
    // The cars act before Bullet integrates, so that what they do to the chassis counts in this
    // step, and are called again once the chassis has its new pose. Triggers come last because
    // they are measured at the final poses.
    for (auto& [id, car] : impl_->vehicles) car->beforeStep(dt);
    // No sub-steps and no interpolation: one call, one Bullet step of exactly dt.
    impl_->world.stepSimulation(dt, 0);
    for (auto& [id, car] : impl_->vehicles) car->afterStep();
    impl_->gatherTriggerEvents();
    ++impl_->steps;
}

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// ---- bodies

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    // The negated comparison refuses NaN too. This check and the mesh check come before a number
    // is drawn or anything enters the world, so a refused description leaves the world unchanged.
    if (desc.type == BodyType::Dynamic && !(desc.mass > 0.0f))
        throw std::invalid_argument("a dynamic body needs a positive mass");
    auto o = std::make_unique<PhysicsObject>();
    o->shape = std::make_unique<BulletShape>(desc.shape);
    if (o->shape->isMesh() && desc.type == BodyType::Dynamic)
        throw std::invalid_argument("a triangle mesh can only be static or kinematic");

    // Bullet takes mass 0 to mean a body that forces cannot move, so the description's mass is
    // ignored for static and kinematic bodies and their inertia stays zero.
    float mass = desc.type == BodyType::Dynamic ? desc.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) o->shape->root()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o->shape->root(), inertia);
    info.m_startWorldTransform = toBt(desc.pose);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    o->body = std::make_unique<btRigidBody>(info);

    o->id = impl_->nextObject++;
    o->owner = desc.owner;
    o->type = desc.type;
    o->group = desc.group.value_or(defaultGroup(desc.type));
    o->mask = desc.mask.value_or(defaultMask(desc.type));
    o->freeze = desc.freezeRotation;
    // The record lives on the heap, so this address stays good when the unique_ptr is moved into
    // the map below. Queries and trigger gathering rely on it to get from Bullet's object to the
    // record.
    o->body->setUserPointer(o.get());
    o->body->setAngularFactor(angularFactor(desc.freezeRotation));
    if (desc.type == BodyType::Kinematic) {
        o->body->setCollisionFlags(o->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet derives a kinematic body's velocity only while it is awake, so it must not fall
        // asleep between moves. Later calls to activate do not undo this state.
        o->body->setActivationState(DISABLE_DEACTIVATION);
    } else if (desc.type == BodyType::Dynamic && !desc.canSleep) {
        o->body->setActivationState(DISABLE_DEACTIVATION);
    }

    impl_->enterWorld(*o);
    // The number is copied out first, because o is empty once it has been moved into the map.
    BodyId id{o->id};
    impl_->objects.emplace(o->id, std::move(o));
    return id;
}

void PhysicsWorld::removeBody(BodyId body) { impl_->removeObject(impl_->body(body).id); }

bool PhysicsWorld::contains(BodyId body) const {
    auto it = impl_->objects.find(body.value);
    return it != impl_->objects.end() && !it->second->isTrigger;
}

void PhysicsWorld::setEnabled(BodyId body, bool enabled) { impl_->setEnabled(impl_->body(body), enabled); }
bool PhysicsWorld::isEnabled(BodyId body) const { return impl_->body(body).enabled; }
OwnerId PhysicsWorld::owner(BodyId body) const { return impl_->body(body).owner; }
BodyType PhysicsWorld::type(BodyId body) const { return impl_->body(body).type; }

Pose PhysicsWorld::pose(BodyId body) const { return toPose(impl_->body(body).body->getWorldTransform()); }

void PhysicsWorld::setPose(BodyId body, const Pose& pose) {
    PhysicsObject& o = impl_->body(body);
    btTransform t = toBt(pose);
    // Only the pose changes: the velocities stay as they were, and a caller that wants the body at
    // rest must set them itself.
    o.body->setWorldTransform(t);
    // A kinematic body keeps its old interpolation pose: Bullet turns the difference into
    // the velocity it pushes with during the next step.
    if (o.type != BodyType::Kinematic) o.body->setInterpolationWorldTransform(t);
    // Refreshed by hand because the world updates the bounds of active objects only; a moved
    // static body would otherwise still be found at its old place. A disabled body has no bounds
    // in the broadphase and gets fresh ones when it enters again.
    if (o.enabled) impl_->world.updateSingleAabb(o.body.get());
    o.body->activate(true);
}

void PhysicsWorld::shift(BodyId body, const Vec3& delta) {
    PhysicsObject& o = impl_->body(body);
    // Unlike setPose this does not wake the body, so sleeping ones can be carried along and stay
    // asleep. Moving both poses keeps their gap: a kinematic body going from x = 10.0 to 10.1,
    // shifted by -10, goes from 0.0 to 0.1 and still pushes at the same speed.
    btTransform t = o.body->getWorldTransform();
    t.setOrigin(t.getOrigin() + toBt(delta));
    o.body->setWorldTransform(t);
    // The interpolation pose moves too: Bullet reads a kinematic body's velocity from the gap.
    btTransform before = o.body->getInterpolationWorldTransform();
    before.setOrigin(before.getOrigin() + toBt(delta));
    o.body->setInterpolationWorldTransform(before);
    if (o.enabled) impl_->world.updateSingleAabb(o.body.get());
}

Vec3 PhysicsWorld::linearVelocity(BodyId body) const { return toVec3(impl_->body(body).body->getLinearVelocity()); }

void PhysicsWorld::setLinearVelocity(BodyId body, const Vec3& velocity) {
    btRigidBody& b = *impl_->body(body).body;
    b.setLinearVelocity(toBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new speed
    // would have no effect until something else woke it.
    b.activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId body) const {
    return toVec3(impl_->body(body).body->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId body, const Vec3& velocity) {
    btRigidBody& b = *impl_->body(body).body;
    // Bullet stores the given velocity as it is, so the locks are applied here: with x and z
    // frozen, (1, 2, 3) becomes (0, 2, 0).
    b.setAngularVelocity(toBt(velocity) * b.getAngularFactor());
    b.activate(true);
}

void PhysicsWorld::applyImpulse(BodyId body, const Vec3& impulse, const Vec3& worldPoint) {
    btRigidBody& b = *impl_->body(body).body;
    // Bullet wants the point relative to the centre of mass. With the centre at (2, 0, 0), the
    // world point (2, 1, 0) becomes (0, 1, 0), and a sideways impulse there also makes the body
    // turn.
    b.applyImpulse(toBt(impulse), toBt(worldPoint) - b.getCenterOfMassPosition());
    b.activate(true);
}

void PhysicsWorld::applyForce(BodyId body, const Vec3& force) {
    btRigidBody& b = *impl_->body(body).body;
    // The force adds to others given before the next step and is cleared after it, so a lasting
    // push has to be applied again each step. An impulse, by contrast, changes the velocity at
    // once.
    b.applyCentralForce(toBt(force));
    b.activate(true);
}

void PhysicsWorld::setFreezeRotation(BodyId body, AxisLock lock) {
    PhysicsObject& o = impl_->body(body);
    o.freeze = lock;
    o.body->setAngularFactor(angularFactor(lock));
    // What was already spinning about a frozen axis stops too.
    o.body->setAngularVelocity(o.body->getAngularVelocity() * angularFactor(lock));
}

AxisLock PhysicsWorld::freezeRotation(BodyId body) const { return impl_->body(body).freeze; }

bool PhysicsWorld::isSleeping(BodyId body) const {
    return impl_->body(body).body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::setCollisionFilter(BodyId body, std::uint32_t group, std::uint32_t mask) {
    impl_->setFilter(impl_->body(body), group, mask);
}

// ---- triggers

TriggerId PhysicsWorld::createTrigger(const TriggerDesc& desc) {
    auto o = std::make_unique<PhysicsObject>();
    o->shape = std::make_unique<BulletShape>(desc.shape);
    // A concave mesh only overlaps near its surface: whatever is wholly inside goes unseen.
    if (o->shape->isMesh()) throw std::invalid_argument("a trigger volume needs a convex or compound shape");
    o->ghost = std::make_unique<btPairCachingGhostObject>();
    o->ghost->setCollisionShape(o->shape->root());
    o->ghost->setWorldTransform(toBt(desc.pose));
    // Lets bodies pass through, and is also the mark by which the query callbacks below recognise
    // triggers.
    o->ghost->setCollisionFlags(o->ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Never asleep, so a body resting inside keeps its pair processed and its stays coming.
    o->ghost->setActivationState(DISABLE_DEACTIVATION);

    o->id = impl_->nextObject++;
    o->owner = desc.owner;
    o->isTrigger = true;
    o->group = desc.group.value_or(CollisionGroup::Trigger);
    // By default a trigger reports neither other triggers nor static scenery. With reportStatic
    // the Static bit stays in, and the pair forms because a static body's default mask includes
    // Trigger. An explicit mask replaces all of this, reportStatic included.
    std::uint32_t mask = CollisionGroup::All & ~CollisionGroup::Trigger;
    if (!desc.reportStatic) mask &= ~CollisionGroup::Static;
    o->mask = desc.mask.value_or(mask);
    o->ghost->setUserPointer(o.get());

    impl_->enterWorld(*o);
    TriggerId id{o->id};
    impl_->objects.emplace(o->id, std::move(o));
    return id;
}

void PhysicsWorld::removeTrigger(TriggerId trigger) { impl_->removeObject(impl_->trigger(trigger).id); }

bool PhysicsWorld::contains(TriggerId trigger) const {
    auto it = impl_->objects.find(trigger.value);
    return it != impl_->objects.end() && it->second->isTrigger;
}

void PhysicsWorld::setEnabled(TriggerId trigger, bool enabled) {
    impl_->setEnabled(impl_->trigger(trigger), enabled);
}
bool PhysicsWorld::isEnabled(TriggerId trigger) const { return impl_->trigger(trigger).enabled; }
OwnerId PhysicsWorld::owner(TriggerId trigger) const { return impl_->trigger(trigger).owner; }

Pose PhysicsWorld::pose(TriggerId trigger) const {
    return toPose(impl_->trigger(trigger).ghost->getWorldTransform());
}

void PhysicsWorld::setPose(TriggerId trigger, const Pose& pose) {
    PhysicsObject& o = impl_->trigger(trigger);
    o.ghost->setWorldTransform(toBt(pose));
    // A ghost has no velocity or interpolation pose to look after, so its bounds are all that
    // needs refreshing. Enter and exit events for the move come with the next step, not from here.
    if (o.enabled) impl_->world.updateSingleAabb(o.ghost.get());
}

void PhysicsWorld::shift(TriggerId trigger, const Vec3& delta) {
    PhysicsObject& o = impl_->trigger(trigger);
    btTransform t = o.ghost->getWorldTransform();
    t.setOrigin(t.getOrigin() + toBt(delta));
    o.ghost->setWorldTransform(t);
    if (o.enabled) impl_->world.updateSingleAabb(o.ghost.get());
}

void PhysicsWorld::setCollisionFilter(TriggerId trigger, std::uint32_t group, std::uint32_t mask) {
    impl_->setFilter(impl_->trigger(trigger), group, mask);
}

// Hands the queue over and leaves an empty one, so each event is received once. Events of several
// steps add up in order if nobody takes them in between.
std::vector<TriggerEvent> PhysicsWorld::takeTriggerEvents() { return std::exchange(impl_->events, {}); }

// ---- vehicles

VehicleId PhysicsWorld::createVehicle(BodyId chassis, std::uint32_t rayMask) {
    PhysicsObject& o = impl_->body(chassis);
    // A static or kinematic body would not answer to suspension and drive forces. One body carries
    // at most one vehicle, because its record has room for a single vehicle number.
    if (o.type != BodyType::Dynamic) throw std::invalid_argument("a vehicle chassis must be a dynamic body");
    if (o.vehicle) throw std::invalid_argument("this body already carries a vehicle");
    std::uint32_t id = impl_->nextVehicle++;
    impl_->vehicles.emplace(id, std::make_unique<RaycastCar>(impl_->world, *o.body, rayMask));
    impl_->vehicleChassis.emplace(id, o.id);
    o.vehicle = id;
    return VehicleId{id};
}

void PhysicsWorld::removeVehicle(VehicleId vehicle) {
    // Called only for its check, so that an unknown handle throws instead of being passed over.
    impl_->vehicle(vehicle);
    impl_->removeVehicle(vehicle.value);
}

bool PhysicsWorld::contains(VehicleId vehicle) const { return impl_->vehicles.count(vehicle.value) != 0; }

BodyId PhysicsWorld::chassis(VehicleId vehicle) const {
    impl_->vehicle(vehicle);
    return BodyId{impl_->vehicleChassis.at(vehicle.value)};
}

int PhysicsWorld::addWheel(VehicleId vehicle, const WheelDesc& desc) { return impl_->vehicle(vehicle).addWheel(desc); }
int PhysicsWorld::wheelCount(VehicleId vehicle) const { return impl_->vehicle(vehicle).wheelCount(); }

WheelDesc PhysicsWorld::wheelDesc(VehicleId vehicle, int wheel) const {
    return impl_->vehicle(vehicle).desc(wheel);
}

void PhysicsWorld::setWheelDesc(VehicleId vehicle, int wheel, const WheelDesc& desc) {
    impl_->vehicle(vehicle).setDesc(wheel, desc);
}

float PhysicsWorld::suspensionDistance(VehicleId vehicle, int wheel) const {
    return impl_->vehicle(vehicle).desc(wheel).suspensionDistance;
}

void PhysicsWorld::setSuspensionDistance(VehicleId vehicle, int wheel, float distance) {
    impl_->vehicle(vehicle).setSuspensionDistance(wheel, distance);
}

void PhysicsWorld::setEngineForce(VehicleId vehicle, int wheel, float newtons) {
    impl_->vehicle(vehicle).setEngineForce(wheel, newtons);
}

void PhysicsWorld::setBrake(VehicleId vehicle, int wheel, float newtons) {
    impl_->vehicle(vehicle).setBrake(wheel, newtons);
}

void PhysicsWorld::setSteering(VehicleId vehicle, int wheel, float degrees) {
    impl_->vehicle(vehicle).setSteering(wheel, degrees);
}

float PhysicsWorld::steering(VehicleId vehicle, int wheel) const { return impl_->vehicle(vehicle).steering(wheel); }

WheelState PhysicsWorld::wheel(VehicleId vehicle, int wheel) const { return impl_->vehicle(vehicle).state(wheel); }

const Pose& PhysicsWorld::wheelPose(VehicleId vehicle, int wheel) const {
    return impl_->vehicle(vehicle).state(wheel).pose;
}

float PhysicsWorld::speedKmh(VehicleId vehicle) const { return impl_->vehicle(vehicle).speedKmh(); }

// ---- queries

namespace {

struct QueryRayCallback : btCollisionWorld::ClosestRayResultCallback {
    QueryRayCallback(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers are told apart by their missing contact response. The base class then applies
        // the group and mask test.
        if (!hitTriggers_ && !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    bool hitTriggers_;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(bool hitTriggers) : hitTriggers_(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers_ && !object->hasContactResponse()) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may report points where the shapes are near but still apart; only touching or
        // penetrating ones count as overlap.
        if (point.getDistance() > 0.0f) return 0;
        // The probe may be passed as either side, so both are tried, and a side without a record
        // adds nothing. An object can be added several times, once per contact point;
        // overlapSphere removes the repeats.
        for (const btCollisionObjectWrapper* w : {a, b}) {
            const PhysicsObject* o = PhysicsObject::of(w->getCollisionObject());
            if (o) found.push_back({o->owner, o->id});
        }
        return 0;
    }
    bool hitTriggers_;
    std::vector<OverlapHit> found;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t mask, bool hitTriggers) const {
    float length = glm::length(direction);
    // A zero direction cannot be normalised and a distance that is not positive leaves no ray, so
    // both give no hit, as does NaN.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    btVector3 from = toBt(origin);
    // The direction's length does not matter: from the origin, (0, 0, 2) with a maximum distance
    // of 10 gives a ray ending at (0, 0, 10). A hit at fraction 0.25 is then reported at distance
    // 2.5.
    btVector3 to = toBt(origin + direction / length * maxDistance);
    QueryRayCallback callback(from, to, hitTriggers);
    // The ray belongs to every group, so an object's own mask does not hide it unless that mask is
    // empty; which groups are hit is left to the caller's mask.
    callback.m_collisionFilterGroup = int(CollisionGroup::All);
    callback.m_collisionFilterMask = int(mask);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    const PhysicsObject* o = PhysicsObject::of(callback.m_collisionObject);
    RaycastHit hit;
    hit.owner = o ? o->owner : 0;
    hit.object = o ? o->id : 0;
    hit.point = toVec3(callback.m_hitPointWorld);
    hit.normal = toVec3(callback.m_hitNormalWorld.normalized());
    hit.distance = float(callback.m_closestHitFraction) * maxDistance;
    return hit;
}

std::vector<OverlapHit> PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t mask,
                                                    bool hitTriggers) const {
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    // The probe is a temporary object that never enters the world, so it makes no pairs and wakes
    // nothing.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback callback(hitTriggers);
    callback.m_collisionFilterGroup = int(CollisionGroup::All);
    callback.m_collisionFilterMask = int(mask);
    impl_->world.contactTest(&probe, callback);
    std::vector<OverlapHit>& found = callback.found;
    // Sorting by object number puts repeats side by side for unique and gives results in creation
    // order, the same from run to run: contacts from objects 7, 3, 7 come out as 3, 7.
    std::sort(found.begin(), found.end(), [](const OverlapHit& a, const OverlapHit& b) { return a.object < b.object; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const OverlapHit& a, const OverlapHit& b) { return a.object == b.object; }),
                found.end());
    return found;
}

}  // namespace av

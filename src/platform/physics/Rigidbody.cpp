/*
 * Ties a scene component to the simulation and gives its axis constraints a text form. Setters,
 * forces and teleports go through PhysicsSystem::of, while the getters and onDestroy look the
 * system up and cope with a null result. awake registers the body with the system and onDestroy
 * takes it out. Until there is something to ask, velocity reads fall back on the pending values.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/app/Engine.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

struct ConstraintName {
    const char* name;
    bool RigidbodyConstraints::*flag;
};

// read and write share this table. Each name must end in a single axis letter, because read cuts
// off the last character to get the group name.
const ConstraintName kConstraintNames[] = {
    {"FreezePositionX", &RigidbodyConstraints::positionX}, {"FreezePositionY", &RigidbodyConstraints::positionY},
    {"FreezePositionZ", &RigidbodyConstraints::positionZ}, {"FreezeRotationX", &RigidbodyConstraints::rotationX},
    {"FreezeRotationY", &RigidbodyConstraints::rotationY}, {"FreezeRotationZ", &RigidbodyConstraints::rotationZ},
};

}  // namespace

// Flags are gathered in a fresh value and assigned at the end, so the list replaces the old
// constraints rather than adding to them; an empty list clears all six.
void FieldCodec<RigidbodyConstraints>::read(const Json& j, RigidbodyConstraints& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of constraint names, got " + describeJson(j));
    RigidbodyConstraints out;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.enter(i);
        if (!j[i].is_string()) ctx.fail("expected a constraint name, got " + describeJson(j[i]));
        const std::string name = j[i].get<std::string>();
        bool known = false;
        for (const auto& c : kConstraintNames) {
            // No break after a match, since a group name fits several rows: "FreezeRotation"
            // equals "FreezeRotationX" less its last letter, and likewise for Y and Z, so it sets
            // three flags.
            const std::string flag = c.name;
            // "FreezePosition" and "FreezeRotation" take all three axes, "FreezeAll" all six.
            if (name == flag || name == "FreezeAll" || name == flag.substr(0, flag.size() - 1)) {
                out.*(c.flag) = true;
                known = true;
            }
        }
        if (!known)
            ctx.fail("unknown constraint '" + name +
                     "' (FreezePositionX ... FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll)");
        ctx.leave();
    }
    v = out;
}

// Writes single-axis names in table order, so a "FreezeAll" that was read comes back as six names,
// which read to the same value.
Json FieldCodec<RigidbodyConstraints>::write(const RigidbodyConstraints& v) {
    Json out = Json::array();
    for (const auto& c : kConstraintNames)
        if (v.*(c.flag)) out.push_back(c.name);
    return out;
}

void Rigidbody::describe(Schema<Rigidbody>& s) {
    s.field("mass", &Rigidbody::mass);
    s.field("drag", &Rigidbody::drag);
    s.field("angularDrag", &Rigidbody::angularDrag);
    s.field("isKinematic", &Rigidbody::isKinematic);
    s.field("freezeRotation", &Rigidbody::freezeRotation);
    s.field("constraints", &Rigidbody::constraints);
    s.field("centerOfMass", &Rigidbody::centerOfMass);
}

void Rigidbody::awake() {
    // A repeated awake must not add the body to the system twice.
    if (registered_) return;
    registered_ = true;
    PhysicsSystem::of(engine()).add(*this);
}

void Rigidbody::onDestroy() {
    if (auto* system = engine().system<PhysicsSystem>()) system->remove(*this);
}

Vec3 Rigidbody::velocity() const {
    auto* system = engine().system<PhysicsSystem>();
    return system ? system->velocity(*this) : pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) { PhysicsSystem::of(engine()).setVelocity(*this, v, false); }

Vec3 Rigidbody::angularVelocity() const {
    auto* system = engine().system<PhysicsSystem>();
    // Without a body handle there is nothing to ask the world about, so the pending value is
    // returned; velocity leaves that case to the system.
    return system && body_ ? system->world().angularVelocity(body_) : pendingAngular_;
}

// The last argument picks the angular velocity; setVelocity passes false for the linear one.
void Rigidbody::setAngularVelocity(const Vec3& v) { PhysicsSystem::of(engine()).setVelocity(*this, v, true); }

void Rigidbody::addForce(const Vec3& force) { PhysicsSystem::of(engine()).addForce(*this, force, false); }

// Shares addForce with the plain force; true marks an impulse.
void Rigidbody::addImpulse(const Vec3& impulse) { PhysicsSystem::of(engine()).addForce(*this, impulse, true); }

void Rigidbody::moveTo(const Vec3& position) { moveTo(position, transform().rotation()); }

void Rigidbody::moveTo(const Vec3& position, const Quat& rotation) {
    // The Transform is set first because teleport is handed no pose of its own.
    transform().setPosition(position);
    transform().setRotation(rotation);
    PhysicsSystem::of(engine()).teleport(*this);
}

bool Rigidbody::isSleeping() const {
    auto* system = engine().system<PhysicsSystem>();
    return system && body_ && system->world().isSleeping(body_);
}

}  // namespace av

#include "platform/physics/RaycastCar.hpp"

#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/PhysicsObject.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

namespace av::bullet {

namespace {

float simulatedRestLength(float distance) { return std::max(distance, 0.0f); }

}  // namespace

RaycastCar::RaycastCar(btDynamicsWorld& world, btRigidBody& chassis, std::uint32_t rayMask)
    : world_(world), chassis_(chassis), raycaster_(world, chassis, rayMask) {
    vehicle_ = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), &chassis_, &raycaster_);
    raycaster_.setVehicle(vehicle_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    // A parked car must still answer the throttle.
    chassis_.setActivationState(DISABLE_DEACTIVATION);
    world_.addAction(vehicle_.get());
}

RaycastCar::~RaycastCar() {
    if (inWorld_) world_.removeAction(vehicle_.get());
    chassis_.forceActivationState(ACTIVE_TAG);
}

RaycastCar::Wheel& RaycastCar::at(int wheel) {
    if (wheel < 0 || wheel >= int(wheels_.size())) throw std::invalid_argument("no such wheel");
    return wheels_[size_t(wheel)];
}

const RaycastCar::Wheel& RaycastCar::at(int wheel) const {
    if (wheel < 0 || wheel >= int(wheels_.size())) throw std::invalid_argument("no such wheel");
    return wheels_[size_t(wheel)];
}

int RaycastCar::addWheel(const WheelDesc& desc) {
    if (!(desc.radius > 0.0f)) throw std::invalid_argument("wheel radius must be positive");
    btRaycastVehicle::btVehicleTuning tuning;
    btWheelInfo& info = vehicle_->addWheel(toBt(desc.connection), toBt(desc.direction), toBt(-desc.axle),
                                           simulatedRestLength(desc.suspensionDistance), desc.radius,
                                           tuning, false);
    // Bullet leaves these unset until the first ray.
    info.m_raycastInfo.m_isInContact = false;
    info.m_raycastInfo.m_groundObject = nullptr;
    info.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
    info.m_raycastInfo.m_contactPointWS = btVector3(0, 0, 0);
    info.m_clippedInvContactDotSuspension = 1;
    info.m_suspensionRelativeVelocity = 0;
    info.m_wheelsSuspensionForce = 0;
    info.m_skidInfo = 1;
    wheels_.push_back({desc, 0.0f, 0.0f, {}});
    int index = int(wheels_.size()) - 1;
    applyDesc(index);
    return index;
}

void RaycastCar::applyDesc(int wheel) {
    const WheelDesc& d = at(wheel).desc;
    if (!(d.radius > 0.0f)) throw std::invalid_argument("wheel radius must be positive");
    btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    info.m_chassisConnectionPointCS = toBt(d.connection);
    info.m_wheelDirectionCS = toBt(d.direction).normalized();
    // Bullet's forward is up x axle; ours is right x up, so Bullet gets the left-pointing axle.
    info.m_wheelAxleCS = toBt(-d.axle).normalized();
    info.m_wheelsRadius = d.radius;
    info.m_suspensionStiffness = d.stiffness;
    info.m_wheelsDampingCompression = d.dampingCompression;
    info.m_wheelsDampingRelaxation = d.dampingRelaxation;
    info.m_frictionSlip = d.friction;
    info.m_rollInfluence = d.rollInfluence;
    info.m_maxSuspensionForce = d.maxSuspensionForce;
    // Bullet's wheel basis in our axes (right X, up Y, forward Z): against its axle, up
    // (against the spring's direction), and up x axle.
    Wheel& w = at(wheel);
    const Vec3 spinAxis = toVec3(info.m_wheelAxleCS), steerAxis = -toVec3(info.m_wheelDirectionCS);
    w.squareAxes = std::abs(glm::dot(spinAxis, steerAxis)) < 1e-6f;
    w.restBasis = glm::quat_cast(glm::mat3(-spinAxis, steerAxis, glm::normalize(glm::cross(steerAxis, spinAxis))));
    w.plainBasis = w.restBasis == Quat(1.0f, 0.0f, 0.0f, 0.0f);
    setSuspensionDistance(wheel, d.suspensionDistance);
}

void RaycastCar::setDesc(int wheel, const WheelDesc& desc) {
    WheelDesc old = at(wheel).desc;
    at(wheel).desc = desc;
    try {
        applyDesc(wheel);
    } catch (...) {
        at(wheel).desc = old;
        applyDesc(wheel);
        throw;
    }
}

void RaycastCar::setSuspensionDistance(int wheel, float distance) {
    Wheel& w = at(wheel);
    w.desc.suspensionDistance = distance;
    btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    // Rest length is the ray's reach below the wheel's top; the travel lets the wheel
    // rise all the way to the connection, never past it.
    float rest = simulatedRestLength(distance);
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100.0f;
    if (!info.m_raycastInfo.m_isInContact) info.m_raycastInfo.m_suspensionLength = rest;
    refreshPose(wheel);
}

void RaycastCar::setEngineForce(int wheel, float newtons) {
    at(wheel);
    vehicle_->applyEngineForce(newtons, wheel);
}

void RaycastCar::setSteering(int wheel, float degrees) {
    at(wheel).steerDegrees = degrees;
    vehicle_->setSteeringValue(glm::radians(degrees), wheel);
}

// Bullet's own figure is taken before the step's wheel impulses and counts the springs'
// vertical bounce; this one is the current speed along the chassis's forward axis.
float RaycastCar::speedKmh() const {
    btVector3 forward = chassis_.getWorldTransform().getBasis().getColumn(2);
    return 3.6f * float(forward.dot(chassis_.getLinearVelocity()));
}

void RaycastCar::setInWorld(bool inWorld) {
    if (inWorld == inWorld_) return;
    if (inWorld)
        world_.addAction(vehicle_.get());
    else
        world_.removeAction(vehicle_.get());
    inWorld_ = inWorld;
}

void RaycastCar::beforeStep(float dt) {
    // Bullet's brake is an impulse per step; ours is a force.
    for (int i = 0; i < wheelCount(); ++i) vehicle_->setBrake(wheels_[size_t(i)].brake * dt, i);
    raycaster_.clearHits();
}

void RaycastCar::afterStep() {
    const auto& hits = raycaster_.hits();
    btQuaternion chassis;
    chassis_.getWorldTransform().getBasis().getRotation(chassis);
    for (int i = 0; i < wheelCount(); ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        WheelState& s = wheels_[size_t(i)].state;
        // Read the contact before refreshPose: updateWheelTransform clears it.
        s.grounded = info.m_raycastInfo.m_isInContact;
        s.contactPoint = s.grounded ? toVec3(info.m_raycastInfo.m_contactPointWS) : Vec3(0.0f);
        s.contactNormal = s.grounded ? toVec3(info.m_raycastInfo.m_contactNormalWS) : Vec3(0.0f);
        const PhysicsObject* ground =
            s.grounded && size_t(i) < hits.size() ? PhysicsObject::of(hits[size_t(i)]) : nullptr;
        s.groundOwner = ground ? ground->owner : 0;
        s.groundObject = ground ? ground->id : 0;
        s.suspensionLength = float(info.m_raycastInfo.m_suspensionLength);
        if (inWorld_ && wheels_[size_t(i)].squareAxes) poseAfterStep(i, toQuat(chassis));
        else refreshPose(i);
    }
    raycaster_.stepDone();
}

void RaycastCar::refreshPose(int wheel) {
    btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    bool contact = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(wheel, false);
    info.m_raycastInfo.m_isInContact = contact;
    wheels_[size_t(wheel)].state.pose = toPose(info.m_worldTransform);
}

// The pose Bullet's updateWheelTransform would give now, worked out more cheaply. The step
// has just placed the wheel (its top and spring's direction) where the chassis stands, and
// only the spring's length and the wheel's spin have changed since: so the centre is the top
// plus the spring, and the rotation, Bullet's steering x spin x rest basis, is the same
// product as quaternions. In the rest basis the wheel steers about its Y and spins about its
// X, so that product is the chassis's rotation x rest basis x two turns about those axes.
void RaycastCar::poseAfterStep(int wheel, const Quat& chassis) {
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    Wheel& w = wheels_[size_t(wheel)];
    const btVector3 centre =
        info.m_raycastInfo.m_hardPointWS + info.m_raycastInfo.m_wheelDirectionWS * info.m_raycastInfo.m_suspensionLength;
    const float halfSteer = float(info.m_steering) * 0.5f, halfSpin = float(info.m_rotation) * 0.5f;
    const float cs = std::cos(halfSteer), ss = std::sin(halfSteer), cr = std::cos(halfSpin), sr = std::sin(halfSpin);
    const Quat turns(cs * cr, cs * sr, ss * cr, -ss * sr);  // (cs, 0, ss, 0) x (cr, sr, 0, 0)
    Quat q = (w.plainBasis ? chassis : chassis * w.restBasis) * turns;
    // The sign btMatrix3x3::getRotation gives: w above 0 when the trace is, else the part
    // of the largest diagonal entry.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float d0 = 1.0f - 2.0f * (yy + zz), d1 = 1.0f - 2.0f * (xx + zz), d2 = 1.0f - 2.0f * (xx + yy);
    float lead = q.w;
    if (d0 + d1 + d2 <= 0.0f) lead = d0 < d1 ? (d1 < d2 ? q.z : q.y) : (d0 < d2 ? q.z : q.x);
    if (lead < 0.0f) q = -q;
    w.state.pose = {toVec3(centre), q};
}

void RaycastCar::forgetGround(std::uint32_t object) {
    for (Wheel& w : wheels_) {
        if (w.state.groundObject == object) {
            w.state.groundObject = 0;
            w.state.groundOwner = 0;
        }
    }
}

}  // namespace av::bullet

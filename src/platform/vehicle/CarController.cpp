/*
 * Drives a four-wheeled car. Each fixed step merges held values, on-screen controls and keyboard
 * into throttle and steering, chooses between pulling and braking, burns fuel, and writes torque,
 * brake and steering angle to the wheel colliders. The frame update then copies the colliders'
 * poses to the visible wheels. Control states persist between steps until they are changed.
 */
#include "platform/vehicle/CarController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

// The order is shared: fixedUpdate treats indexes 0 and 1 as the front pair, and update matches
// each index to a visual wheel.
constexpr const char* kWheelNames[4] = {"FRRodaFisica", "FLRodaFisica", "BRRodaFisica", "BLRodaFisica"};

// A coasting car slows down as if the engine held it back.
constexpr float kEngineBraking = 0.06f;

// Depth first, leaving out o itself: a child's whole subtree is searched before its next sibling,
// and the first match wins.
GameObject* findBelow(GameObject& o, const std::string& name) {
    for (GameObject* c : o.children()) {
        if (c->name() == name) return c;
        if (GameObject* found = findBelow(*c, name)) return found;
    }
    return nullptr;
}

bool anyKey(const Input& input, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (input.key(k)) return true;
    return false;
}

}  // namespace

void CarController::describe(Schema<CarController>& s) {
    s.field("maxMotorTorque", &CarController::maxMotorTorque);
    s.field("maxBrakeTorque", &CarController::maxBrakeTorque);
    s.field("maxSteerAngle", &CarController::maxSteerAngle);
    s.field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
    s.field("maxSpeedKmh", &CarController::maxSpeedKmh);
    s.field("maxReverseKmh", &CarController::maxReverseKmh);
    s.field("frontWheelDrive", &CarController::frontWheelDrive);
    s.field("keyboard", &CarController::keyboard);
    s.field("steeringSensitivity", &CarController::steeringSensitivity);
    s.field("fuelCapacity", &CarController::fuelCapacity);
    s.field("fuelAmount", &CarController::fuelAmount);
    s.field("fuelConsumption", &CarController::fuelConsumption);
    s.field("visualFR", &CarController::visualFR).optional();
    s.field("visualFL", &CarController::visualFL).optional();
    s.field("visualBR", &CarController::visualBR).optional();
    s.field("visualBL", &CarController::visualBL).optional();
}

void CarController::start() {
    findWheels();
    clampFuel();
}

void CarController::findWheels() {
    // Stays true only if all four colliders turn up; otherwise fixedUpdate searches again on its
    // next step.
    wheelsFound_ = true;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = findBelow(gameObject(), kWheelNames[i]);
        WheelCollider* w = o ? o->getComponent<WheelCollider>() : nullptr;
        wheels_[i] = Ref<WheelCollider>(w);
        if (!w) wheelsFound_ = false;
    }
}

WheelCollider* CarController::wheel(int i) const { return i >= 0 && i < 4 ? wheels_[i].tryGet() : nullptr; }

Rigidbody* CarController::body() const { return gameObject().getComponent<Rigidbody>(); }

float CarController::speedKmh() const {
    const Rigidbody* rb = body();
    // Signed, along the car's forward axis: 10 m/s ahead gives 36, rolling backwards is negative,
    // and a purely sideways slide gives 0.
    return rb ? 3.6f * glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

void CarController::clampFuel() {
    // Capacity is floored first, because it is the upper bound for the amount below.
    fuelCapacity = std::max(fuelCapacity, 0.0f);
    if (!(fuelAmount >= 0.0f)) fuelAmount = 0.0f;  // NaN too
    fuelAmount = std::min(fuelAmount, fuelCapacity);
}

void CarController::setFuel(float litres) {
    fuelAmount = litres;
    clampFuel();
}

// Overrides the throttle and steering of buttons and keyboard until release. The button states are
// kept meanwhile, so one still pressed counts again afterwards; the brake button works even during
// a hold, the space key does not.
void CarController::hold(float throttle, float steering) {
    held_ = true;
    holdThrottle_ = std::clamp(throttle, -1.0f, 1.0f);
    holdSteering_ = std::clamp(steering, -1.0f, 1.0f);
}

void CarController::release() {
    held_ = false;
    holdThrottle_ = holdSteering_ = 0.0f;
}

void CarController::setControl(CarControl control, bool pressed) { controls_[static_cast<int>(control)] = pressed; }

float CarController::inputThrottle() const {
    if (held_) return holdThrottle_;
    float v = 0.0f;
    if (controls_[static_cast<int>(CarControl::Throttle)]) v += 1.0f;
    if (controls_[static_cast<int>(CarControl::Reverse)]) v -= 1.0f;
    if (keyboard) {
        const Input& in = engine().input();
        if (anyKey(in, {"W", "w", "Up", "up"})) v += 1.0f;
        if (anyKey(in, {"S", "s", "Down", "down"})) v -= 1.0f;
        // The axis counts only when buttons and keys are idle or cancel out, so it never adds to
        // them.
        if (v == 0.0f) v = in.axis("Vertical");
    }
    return std::clamp(v, -1.0f, 1.0f);
}

float CarController::inputSteering() const {
    if (held_) return holdSteering_;
    float s = 0.0f;
    if (controls_[static_cast<int>(CarControl::Right)]) s += 1.0f;
    if (controls_[static_cast<int>(CarControl::Left)]) s -= 1.0f;
    if (keyboard) {
        const Input& in = engine().input();
        if (anyKey(in, {"D", "d", "Right", "right"})) s += 1.0f;
        if (anyKey(in, {"A", "a", "Left", "left"})) s -= 1.0f;
        if (s == 0.0f) s = in.axis("Horizontal");
    }
    // Sensitivity applies before the clamp: an axis at 0.5 with sensitivity 1.5 steers 0.75, and a
    // full key stays at 1. Held steering skips it.
    return std::clamp(s * steeringSensitivity, -1.0f, 1.0f);
}

void CarController::fixedUpdate() {
    // The fuel fields can be written directly from outside, so they are brought into range before
    // use.
    clampFuel();
    if (!wheelsFound_) findWheels();
    const float dt = engine().time().fixedDeltaTime;
    const float speed = speedKmh();
    const float v = inputThrottle();
    steering_ = inputSteering();

    float pull = 0.0f;
    float brake = controls_[static_cast<int>(CarControl::Brake)] ? 1.0f : 0.0f;
    if (!held_ && keyboard && anyKey(engine().input(), {"Space", "space"})) brake = 1.0f;
    // Against the way the car rolls, the pedal brakes; from a standstill it drives.
    if (v > 0.0f) {
        // The 1 km/h margin keeps a nearly still car driving: at -20 km/h a throttle of 1 brakes
        // fully, at -0.5 it pulls.
        if (speed < -1.0f) brake = std::max(brake, v);
        else pull = v;
    } else if (v < 0.0f) {
        if (speed > 1.0f) brake = std::max(brake, -v);
        else pull = v;
    }
    // The speed limits only cut the pull, so a car already rolling faster is not forced down to
    // them at once.
    if (pull > 0.0f && speed >= maxSpeedKmh) pull = 0.0f;
    if (pull < 0.0f && -speed >= maxReverseKmh) pull = 0.0f;
    if (fuelAmount <= 0.0f) pull = 0.0f;
    // Comes after the speed and fuel cuts so that a car denied its pull coasts too; stronger
    // braking stands.
    if (pull == 0.0f) brake = std::max(brake, kEngineBraking);
    pulling_ = pull != 0.0f;
    throttle_ = pull;
    brake_ = brake;

    // Consumption is per second at full pull: a rate of 0.1 at half pull over 0.02 s burns 0.001.
    // The clamp afterwards stops the last step going below zero.
    fuelAmount -= fuelConsumption * std::abs(pull) * dt;
    clampFuel();

    const float fraction = maxSpeedKmh > 0.0f ? std::clamp(std::abs(speed) / maxSpeedKmh, 0.0f, 1.0f) : 0.0f;
    // Blends from the low-speed to the high-speed angle: with 30 and 10, half of top speed allows
    // 20 degrees at full steering.
    const float steer = steering_ * (maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * fraction);
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = wheel(i);
        if (!w) continue;
        const bool front = i < 2;
        // Equality picks the axle: the front pair when frontWheelDrive is set, the rear pair
        // otherwise. Its two wheels share the torque equally, while the brake acts on all four.
        const bool driven = front == frontWheelDrive;
        w->motorTorque = driven ? pull * maxMotorTorque * 0.5f : 0.0f;
        w->brakeTorque = brake * maxBrakeTorque;
        w->steerAngle = front ? steer : 0.0f;
    }
}

void CarController::update() {
    clampFuel();
    // The visible wheels sit on the physics wheels' poses of the last step.
    const Ref<Transform>* visuals[4] = {&visualFR, &visualFL, &visualBR, &visualBL};
    for (int i = 0; i < 4; ++i) {
        Transform* visual = visuals[i]->tryGet();
        WheelCollider* w = wheel(i);
        // A car may lack some visual wheels or colliders; only complete pairs are moved.
        if (!visual || !w) continue;
        Vec3 position;
        Quat rotation;
        w->getWorldPose(position, rotation);
        visual->setPosition(position);
        visual->setRotation(rotation);
    }
}

}  // namespace av

#pragma once
// One btRaycastVehicle with the wheel settings and last-step wheel states the world hands
// out. Private.
#include "platform/physics/PhysicsDesc.hpp"
#include "platform/physics/WheelRaycaster.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

namespace av::bullet {

class RaycastCar {
public:
    RaycastCar(btDynamicsWorld& world, btRigidBody& chassis, std::uint32_t rayMask);
    ~RaycastCar();
    RaycastCar(const RaycastCar&) = delete;
    RaycastCar& operator=(const RaycastCar&) = delete;

    int addWheel(const WheelDesc& desc);
    int wheelCount() const { return int(wheels_.size()); }
    const WheelDesc& desc(int wheel) const { return at(wheel).desc; }
    void setDesc(int wheel, const WheelDesc& desc);
    void setSuspensionDistance(int wheel, float distance);
    void setEngineForce(int wheel, float newtons);
    void setBrake(int wheel, float newtons) { at(wheel).brake = newtons; }
    void setSteering(int wheel, float degrees);
    float steering(int wheel) const { return at(wheel).steerDegrees; }
    const WheelState& state(int wheel) const { return at(wheel).state; }
    float speedKmh() const;

    // A disabled chassis takes its wheels out of the world with it.
    void setInWorld(bool inWorld);

    void beforeStep(float dt);
    void afterStep();
    // A body went away: wheels resting on it no longer name it.
    void forgetGround(std::uint32_t object);

private:
    struct Wheel {
        WheelDesc desc;
        float brake = 0.0f;
        float steerDegrees = 0.0f;
        WheelState state;
        // The wheel's orientation in the chassis's frame before steering and spin (its X
        // against the axle, its Y up the spring), for its pose after a step.
        Quat restBasis{1.0f, 0.0f, 0.0f, 0.0f};
        bool plainBasis = true;  // restBasis is no turn at all (the usual axle and spring)
        bool squareAxes = true;  // axle square to the spring, so restBasis is a rotation
    };
    Wheel& at(int wheel);
    const Wheel& at(int wheel) const;
    void applyDesc(int wheel);
    void refreshPose(int wheel);
    void poseAfterStep(int wheel, const Quat& chassis);

    btDynamicsWorld& world_;
    btRigidBody& chassis_;
    WheelRaycaster raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<Wheel> wheels_;
    bool inWorld_ = true;
};

}  // namespace av::bullet

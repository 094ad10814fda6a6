#pragma once
// Small worlds for the physics tests: a static ground, boxes, a four-wheeled car.
#include "platform/physics/PhysicsWorld.hpp"
#include "support/PrintTo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <ostream>
#include <vector>

namespace av::test {

inline constexpr float kStep = 0.02f;
inline constexpr OwnerId kGroundOwner = 100;

inline void stepN(PhysicsWorld& world, int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
}

// A static slab whose top face is at y = top.
inline BodyId addGround(PhysicsWorld& world, float top = 0.0f, OwnerId owner = kGroundOwner) {
    BodyDesc d;
    d.shape = Shape::box({50.0f, 0.5f, 50.0f});
    d.pose.position = {0.0f, top - 0.5f, 0.0f};
    d.owner = owner;
    return world.createBody(d);
}

inline BodyId addBox(PhysicsWorld& world, const Vec3& position, OwnerId owner = 0,
                     const Vec3& halfExtents = Vec3(0.5f), float mass = 1.0f) {
    BodyDesc d;
    d.shape = Shape::box(halfExtents);
    d.type = BodyType::Dynamic;
    d.mass = mass;
    d.pose.position = position;
    d.owner = owner;
    return world.createBody(d);
}

// Angle of a rotation, degrees.
inline float turnDegrees(const Quat& q) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
}

// A 1000 kg car, chassis 1.8 x 0.6 x 4 m, wheels 0 front-right, 1 front-left,
// 2 rear-right, 3 rear-left, connected 0.1 m below the chassis centre.
struct TestCar {
    static constexpr float kMass = 1000.0f;
    static constexpr float kConnectionY = -0.1f;
    static constexpr float kRadius = 0.35f;
    static constexpr float kRest = 0.3f;
    static constexpr float kStiffness = 40.0f;

    BodyId chassis;
    VehicleId vehicle;

    // Where the chassis centre settles on flat ground at y = 0: each spring carries a
    // quarter of the weight, so it is g / (4 * stiffness) shorter than at rest.
    static float restHeight(float rest = kRest) {
        return kRadius + rest - 9.81f / (4.0f * kStiffness) - kConnectionY;
    }

    static TestCar build(PhysicsWorld& world, const Vec3& position = {0.0f, 1.0f, 0.0f}, OwnerId owner = 7) {
        BodyDesc body;
        body.shape = Shape::box({0.9f, 0.3f, 2.0f});
        body.type = BodyType::Dynamic;
        body.mass = kMass;
        body.pose.position = position;
        body.owner = owner;
        TestCar car;
        car.chassis = world.createBody(body);
        car.vehicle = world.createVehicle(car.chassis);
        const Vec3 corners[4] = {{0.8f, kConnectionY, 1.4f}, {-0.8f, kConnectionY, 1.4f},
                                 {0.8f, kConnectionY, -1.4f}, {-0.8f, kConnectionY, -1.4f}};
        for (const Vec3& c : corners) {
            WheelDesc w;
            w.connection = c;
            w.radius = kRadius;
            w.suspensionDistance = kRest;
            w.stiffness = kStiffness;
            world.addWheel(car.vehicle, w);
        }
        return car;
    }

    void drive(PhysicsWorld& world, float rearForce) const {
        world.setEngineForce(vehicle, 2, rearForce);
        world.setEngineForce(vehicle, 3, rearForce);
    }
};

}  // namespace av::test

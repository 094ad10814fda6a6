/*
 * Runs one scripted scene twice in separate worlds and compares the recordings bit for bit. A run
 * steps the world, applies the car's controls at fixed step numbers, and appends poses, speed and
 * trigger events in a fixed order, so equal indices mean equal quantities.
 */
#include "PhysicsFixture.hpp"

#include <cstring>

namespace av::test {
namespace {

// Boxes tumbling onto each other, a car driving and steering through a trigger: everything
// the scheduler would do in a town, recorded every step.
struct Recording {
    std::vector<float> numbers;
    std::vector<TriggerEvent> events;
};

void record(std::vector<float>& out, const Pose& p) {
    out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x,
                           p.rotation.y, p.rotation.z});
}

Recording run(int steps) {
    PhysicsWorld world;
    addGround(world);
    std::vector<BodyId> boxes;
    for (int i = 0; i < 6; ++i) {
        BodyId b = addBox(world, {0.3f * float(i % 2), 1.0f + 1.1f * float(i), 8.0f + 0.2f * float(i)},
                          OwnerId(10 + i), Vec3(0.5f, 0.5f, 0.5f), 1.0f + float(i));
        world.setAngularVelocity(b, {0.5f * float(i), 0.0f, 0.3f});
        boxes.push_back(b);
    }
    TestCar car = TestCar::build(world, {0.0f, 1.0f, -5.0f});
    TriggerDesc gate;
    gate.shape = Shape::box({2.0f, 1.5f, 1.0f});
    gate.pose.position = {0.0f, 1.5f, 2.0f};
    gate.owner = 99;
    world.createTrigger(gate);

    Recording r;
    for (int s = 0; s < steps; ++s) {
        // Two rear wheels at 2500 N push 1000 kg at up to 5 m/s^2, enough to reach the gate, whose
        // near face is 4 m ahead of the chassis front.
        if (s == 50) car.drive(world, 2500.0f);
        if (s == 150) world.setSteering(car.vehicle, 0, 10.0f);
        if (s == 150) world.setSteering(car.vehicle, 1, 10.0f);
        world.step(kStep);
        // A step adds 6 * 7 + 7 + 4 * 7 + 1 = 78 floats, 23400 over 300 steps.
        for (BodyId b : boxes) record(r.numbers, world.pose(b));
        record(r.numbers, world.pose(car.chassis));
        for (int w = 0; w < 4; ++w) record(r.numbers, world.wheel(car.vehicle, w).pose);
        r.numbers.push_back(world.speedKmh(car.vehicle));
        for (const TriggerEvent& e : world.takeTriggerEvents()) r.events.push_back(e);
    }
    return r;
}

TEST(PhysicsDeterminism, TwoIdenticalWorldsStayBitForBitEqual) {
    Recording a = run(300);
    Recording b = run(300);
    ASSERT_EQ(a.numbers.size(), b.numbers.size());
    // memcmp allows no tolerance: even 0.0 and -0.0 count as different.
    EXPECT_EQ(0, std::memcmp(a.numbers.data(), b.numbers.data(), a.numbers.size() * sizeof(float)));
    EXPECT_EQ(a.events, b.events);
    // The run must exercise the trigger, or the comparison of events says nothing.
    EXPECT_FALSE(a.events.empty());
}

}  // namespace
}  // namespace av::test

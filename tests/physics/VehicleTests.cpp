/*
 * Drives a four-wheeled test car through the physics world's public calls and checks where its
 * chassis and wheels end up. The fixture gives each of its tests a fresh world, ground and car,
 * while the trigger and ray suites at the end build their own surroundings. The usual course is to
 * step until the car rests on its springs, change a force, an angle or a wheel setting, step again
 * and compare with the settled state. Wheels 0 and 1 are the front pair, 2 and 3 the rear; +Z is
 * forward, +Y up and +X right.
 */
#include "PhysicsFixture.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace av::test {
namespace {

// Members are initialised in the order they are declared, so the world exists before the ground
// and the car are put into it. Moving world below either of them would hand over an object that is
// not yet constructed.
struct VehicleTest : ::testing::Test {
    PhysicsWorld world;
    BodyId ground = addGround(world);
    TestCar car = TestCar::build(world);

    float chassisY() { return world.pose(car.chassis).position.y; }
    // For a settled car this is +Z. The steering test reads its x to see the heading swing, the
    // suspension test its y to see the nose lift.
    Vec3 chassisForward() { return world.pose(car.chassis).rotation * kForward; }
};

TEST_F(VehicleTest, SettlesOnItsSpringsWithAllWheelsDown) {
    stepN(world, 140);
    // The height is read twice, ten steps apart, because a car still bouncing could pass through
    // its rest height at the moment of a single reading.
    float before = chassisY();
    stepN(world, 10);
    EXPECT_NEAR(chassisY(), TestCar::restHeight(), 0.01f);
    EXPECT_NEAR(chassisY(), before, 1e-3f) << "settled, not bouncing";
    EXPECT_NEAR(world.speedKmh(car.vehicle), 0.0f, 0.01f);
    Pose chassis = world.pose(car.chassis);
    for (int i = 0; i < 4; ++i) {
        WheelState w = world.wheel(car.vehicle, i);
        EXPECT_TRUE(w.grounded) << "wheel " << i;
        EXPECT_EQ(w.groundOwner, kGroundOwner);
        EXPECT_EQ(w.groundObject, ground.value);
        EXPECT_NEAR(w.contactPoint.y, 0.0f, 1e-3f);
        EXPECT_NEAR(w.contactNormal.y, 1.0f, 1e-4f);
        // The wheel hangs below its connection by the spring's length.
        Vec3 connection = chassis.position + chassis.rotation * world.wheelDesc(car.vehicle, i).connection;
        // Subtracting along world Y is right only because the settled chassis is level. WheelPose
        // below checks the general case, along the wheel's own direction.
        EXPECT_NEAR(glm::distance(w.pose.position, connection - Vec3(0.0f, w.suspensionLength, 0.0f)), 0.0f, 1e-3f);
        EXPECT_NEAR(w.pose.position.y, TestCar::kRadius, 1e-3f) << "resting on its rim";
    }
}

TEST_F(VehicleTest, WheelInTheAirIsNotGrounded) {
    // A wheel reaches its spring length plus its radius, 0.30 + 0.35 = 0.65 m, below its
    // connection, so from 5 m up no wheel can touch the ground.
    world.setPose(car.chassis, {{0.0f, 5.0f, 0.0f}, {}});
    world.step(kStep);
    for (int i = 0; i < 4; ++i) {
        WheelState w = world.wheel(car.vehicle, i);
        EXPECT_FALSE(w.grounded);
        EXPECT_EQ(w.groundOwner, 0u);
        EXPECT_FLOAT_EQ(w.suspensionLength, TestCar::kRest) << "hangs at full length";
    }
}

struct DriveCase {
    const char* name;
    float force;
    // Multiplying a result by sign turns the reverse case into the forward one, so a single pair
    // of lower bounds serves both.
    float sign;
};

class VehicleDrive : public VehicleTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(VehicleDrive, EngineForceMovesItAlongItsOwnZ) {
    stepN(world, 100);
    // Measured from the settled position, so any drift while the springs came to rest does not
    // count as driving.
    Vec3 start = world.pose(car.chassis).position;
    car.drive(world, GetParam().force);
    stepN(world, 100);
    Vec3 moved = world.pose(car.chassis).position - start;
    float sign = GetParam().sign;
    EXPECT_GT(moved.z * sign, 2.0f);
    EXPECT_LT(std::abs(moved.x), 0.05f) << "straight";
    float speed = world.speedKmh(car.vehicle);
    EXPECT_GT(speed * sign, 5.0f);
    // speedKmh carries a sign, negative in reverse. The car keeps pointing along +Z, so its world
    // z velocity is its forward speed: -5 m/s has to read as -18 km/h.
    EXPECT_NEAR(speed, 3.6f * world.linearVelocity(car.chassis).z, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Ways, VehicleDrive,
                         ::testing::Values(DriveCase{"Forward", 2000.0f, 1.0f}, DriveCase{"Reverse", -2000.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, WheelsSpinWithTheDistanceRolled) {
    stepN(world, 100);
    float z0 = world.pose(car.chassis).position.z;
    // Taken relative to the chassis, so that pitching of the body under acceleration is not
    // mistaken for wheel spin. The wheel's turn at rest need not be zero, which is why it is kept
    // as a starting point.
    Quat spin0 = glm::inverse(world.pose(car.chassis).rotation) * world.wheel(car.vehicle, 0).pose.rotation;
    car.drive(world, 1500.0f);
    stepN(world, 25);
    float rolled = world.pose(car.chassis).position.z - z0;
    ASSERT_GT(rolled, 0.1f);
    // The limit is 1.5 rad, just below a quarter turn (1.571). With a radius of 0.35 m that allows
    // about 0.52 m of rolling, which is why only 25 steps are driven.
    ASSERT_LT(rolled / TestCar::kRadius, 1.5f) << "keep the turn under 90 degrees to read its sign";
    // Relative to the chassis a rolling wheel turns about +X, its top moving forward.
    Quat spin = glm::inverse(world.pose(car.chassis).rotation) * world.wheel(car.vehicle, 0).pose.rotation;
    // This is where the wheel's original top has gone since spin0. After a turn by angle a about
    // +X it is (0, cos a, sin a), so atan2(z, y) gives a back, and an x other than zero would mean
    // that the wheel also tilted or steered.
    Vec3 top = glm::inverse(spin0) * spin * kUp;
    EXPECT_GT(top.z, 0.0f);
    EXPECT_NEAR(std::abs(top.x), 0.0f, 1e-3f);
    // Bullet turns the wheel by the velocity after the step's push, a step ahead of the
    // chassis: under steady acceleration that is a few percent more than rolled / radius.
    EXPECT_NEAR(std::atan2(top.z, top.y), rolled / TestCar::kRadius, 0.12f * rolled / TestCar::kRadius);
}

TEST_F(VehicleTest, PositiveSteeringTurnsRight) {
    stepN(world, 100);
    world.setSteering(car.vehicle, 0, 20.0f);
    world.setSteering(car.vehicle, 1, 20.0f);
    EXPECT_FLOAT_EQ(world.steering(car.vehicle, 0), 20.0f);
    car.drive(world, 1500.0f);
    world.step(kStep);
    Pose chassis = world.pose(car.chassis);
    // In the chassis's frame any heading the car itself has gained drops out. The small spin from
    // one driven step shrinks x and z by the same factor, so their atan2 is still the steering
    // angle alone.
    Vec3 wheelForward = glm::inverse(chassis.rotation) * world.wheel(car.vehicle, 0).pose.rotation * kForward;
    EXPECT_NEAR(glm::degrees(std::atan2(wheelForward.x, wheelForward.z)), 20.0f, 0.5f);
    stepN(world, 100);
    EXPECT_GT(world.pose(car.chassis).position.x, 0.5f);
    EXPECT_GT(chassisForward().x, 0.1f) << "heading has swung toward +X";
}

TEST_F(VehicleTest, BrakeStopsACoastingCar) {
    stepN(world, 100);
    car.drive(world, 3000.0f);
    stepN(world, 50);
    // The engine force is cleared before braking, so the brakes work against the car's momentum
    // only. The speed check that follows makes sure there is some motion for them to stop.
    car.drive(world, 0.0f);
    float coasting = world.speedKmh(car.vehicle);
    ASSERT_GT(coasting, 10.0f);
    for (int i = 0; i < 4; ++i) world.setBrake(car.vehicle, i, 3000.0f);
    stepN(world, 100);
    // The absolute value also catches a car that the brakes have pushed into rolling backwards.
    EXPECT_LT(std::abs(world.speedKmh(car.vehicle)), 0.5f);
}

struct WheelPoseCase {
    const char* name;
    float steer;  // degrees, front wheels
    // In the chassis's frame and not necessarily of unit length: the ToedIn axle is about 1.02
    // long, so the test normalises it before comparing.
    Vec3 axle;
};

class WheelPose : public VehicleTest, public ::testing::WithParamInterface<WheelPoseCase> {};

// While the car drives, steers and its wheels spin, each wheel's pose is its top on the
// chassis plus the spring, and its axle is the chassis's, turned by the steering alone.
TEST_P(WheelPose, FollowsTheChassisTheSpringAndTheSteering) {
    const WheelPoseCase& c = GetParam();
    for (int i = 0; i < 4; ++i) {
        // The description is read, changed in one field and written back whole, so the radius,
        // connection and spring stay as the car was built.
        WheelDesc d = world.wheelDesc(car.vehicle, i);
        d.axle = c.axle;
        world.setWheelDesc(car.vehicle, i, d);
    }
    stepN(world, 60);
    world.setSteering(car.vehicle, 0, c.steer);
    world.setSteering(car.vehicle, 1, c.steer);
    car.drive(world, 1500.0f);
    // After the loop this holds wheel 2's rotation from just before the last step, so comparing it
    // with the final rotation gives the turn of exactly one step.
    Quat spunFrom;
    for (int step = 0; step < 60; ++step) {
        spunFrom = glm::inverse(world.pose(car.chassis).rotation) * world.wheel(car.vehicle, 2).pose.rotation;
        world.step(kStep);
        const Pose chassis = world.pose(car.chassis);
        for (int i = 0; i < 4; ++i) {
            const WheelState w = world.wheel(car.vehicle, i);
            const WheelDesc d = world.wheelDesc(car.vehicle, i);
            // Connection and direction are in the chassis's frame, so the whole offset is rotated
            // with it. The tolerance is 0.01 mm: a wheel pose left over from before the step would
            // miss by the distance the moving chassis has covered since.
            const Vec3 centre = chassis.position + chassis.rotation * (d.connection + d.direction * w.suspensionLength);
            ASSERT_NEAR(glm::distance(w.pose.position, centre), 0.0f, 1e-5f) << "wheel " << i << ", step " << step;
            // Steering turns the axle about the chassis's up axis and applies to the front wheels
            // only. Spin does not appear here because a turn about the axle leaves the axle where
            // it is.
            const Vec3 axle = chassis.rotation * angleAxis(i < 2 ? c.steer : 0.0f, kUp) * glm::normalize(c.axle);
            ASSERT_NEAR(glm::distance(w.pose.rotation * kRight, axle), 0.0f, 1e-5f) << "wheel " << i << ", step " << step;
            ASSERT_NEAR(glm::length(w.pose.rotation), 1.0f, 1e-5f);
        }
    }
    // Wheel 2 is a rear wheel and never steers, so in the chassis's frame its change of rotation
    // is spin. Without this check a wheel that never turned would pass every comparison in the
    // loop.
    const Quat spun = glm::inverse(world.pose(car.chassis).rotation) * world.wheel(car.vehicle, 2).pose.rotation;
    EXPECT_GT(turnDegrees(glm::inverse(spunFrom) * spun), 3.0f) << "a rear wheel spins a few degrees a step";
}

INSTANTIATE_TEST_SUITE_P(Wheels, WheelPose,
                         ::testing::Values(WheelPoseCase{"Straight", 0.0f, kRight},
                                           WheelPoseCase{"SteeredRight", 25.0f, kRight},
                                           WheelPoseCase{"SteeredLeft", -30.0f, kRight},
                                           WheelPoseCase{"ToedIn", 10.0f, {1.0f, 0.0f, 0.2f}}),
                         [](const auto& info) { return std::string(info.param.name); });

class VehicleSuspension : public VehicleTest, public ::testing::WithParamInterface<float> {};

TEST_P(VehicleSuspension, RestHeightFollowsTheDistanceSetAtRunTime) {
    stepN(world, 100);
    // Starting from the known rest height shows that the later height comes from the new distance
    // and not from a car that was still settling.
    ASSERT_NEAR(chassisY(), TestCar::restHeight(), 0.01f);
    float distance = GetParam();
    for (int i = 0; i < 4; ++i) world.setSuspensionDistance(car.vehicle, i, distance);
    stepN(world, 150);
    EXPECT_NEAR(chassisY(), TestCar::restHeight(distance), 0.01f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(world.suspensionDistance(car.vehicle, i), distance);
        EXPECT_TRUE(world.wheel(car.vehicle, i).grounded);
    }
}

// One distance is shorter than the built 0.30 m and two are longer, so the chassis has to move
// down as well as up.
INSTANTIATE_TEST_SUITE_P(Distances, VehicleSuspension, ::testing::Values(0.15f, 0.45f, 0.6f));

TEST_F(VehicleTest, RaisingTheFrontAxleTiltsTheNoseUp) {
    stepN(world, 100);
    // Three presses up, one down: the front ends two steps (0.10) higher.
    for (float step : {0.05f, 0.05f, 0.05f, -0.05f})
        for (int i : {0, 1}) world.setSuspensionDistance(car.vehicle, i, world.suspensionDistance(car.vehicle, i) + step);
    // Four additions in float may not land on exactly 0.40, hence the small tolerance. The rear
    // distance was never written and must still be equal.
    EXPECT_NEAR(world.suspensionDistance(car.vehicle, 0), TestCar::kRest + 0.10f, 1e-6f);
    EXPECT_FLOAT_EQ(world.suspensionDistance(car.vehicle, 2), TestCar::kRest);
    stepN(world, 150);
    Vec3 forward = chassisForward();
    // Wheelbase 2.8 m, front up 0.1 m.
    EXPECT_NEAR(forward.y, 0.1f / 2.8f, 0.005f);
    // The front rises by 0.10 m and the rear stays, so the chassis's centre, midway between the
    // axles, rises by half of that.
    EXPECT_NEAR(chassisY(), TestCar::restHeight() + 0.05f, 0.01f);
}

TEST_F(VehicleTest, DistanceBelowZeroReadsBackAsWrittenAndSimulatesAsZero) {
    stepN(world, 100);
    for (int i = 0; i < 4; ++i) world.setSuspensionDistance(car.vehicle, i, -0.05f);
    EXPECT_FLOAT_EQ(world.suspensionDistance(car.vehicle, 0), -0.05f) << "the caller adds steps to what it reads";
    stepN(world, 100);
    // No spring left: the chassis drops onto its own box, 0.3 m half height.
    EXPECT_NEAR(chassisY(), 0.3f, 0.02f);
    // From the -0.05 that was written, adding 0.35 gives the original 0.30 and the original rest
    // height. Had the value been stored as 0, the sum would be 0.35 and the car would stand 5 cm
    // too high.
    for (int i = 0; i < 4; ++i) world.setSuspensionDistance(car.vehicle, i, world.suspensionDistance(car.vehicle, i) + 0.35f);
    stepN(world, 150);
    EXPECT_NEAR(chassisY(), TestCar::restHeight(), 0.01f);
}

TEST_F(VehicleTest, WheelSettingsCanBeReplacedWhole) {
    stepN(world, 100);
    for (int i = 0; i < 4; ++i) {
        WheelDesc d = world.wheelDesc(car.vehicle, i);
        // The wheel grows from 0.35 to 0.45 m, and since its spring is unchanged the chassis has
        // to settle 0.10 m higher.
        d.radius = 0.45f;
        world.setWheelDesc(car.vehicle, i, d);
    }
    stepN(world, 150);
    EXPECT_NEAR(chassisY(), TestCar::restHeight() + 0.10f, 0.01f);
    WheelDesc bad = world.wheelDesc(car.vehicle, 0);
    bad.radius = 0.0f;
    EXPECT_THROW(world.setWheelDesc(car.vehicle, 0, bad), std::invalid_argument);
    EXPECT_FLOAT_EQ(world.wheelDesc(car.vehicle, 0).radius, 0.45f) << "a refused change leaves the wheel as it was";
}

TEST_F(VehicleTest, RemovingTheChassisRemovesTheVehicle) {
    world.removeBody(car.chassis);
    EXPECT_FALSE(world.contains(car.vehicle));
    EXPECT_THROW(world.wheel(car.vehicle, 0), std::invalid_argument);
    // Stepping on after the removal matters: a vehicle still registered with the simulation would
    // here work on a chassis that is gone.
    stepN(world, 2);
}

TEST_F(VehicleTest, DisabledChassisTakesItsWheelsAlong) {
    stepN(world, 100);
    // While the chassis is disabled its wheels must neither push it nor lose their settings. If
    // they did, the car would not be back at the same height, with a wheel on the ground, 50 steps
    // after it is enabled.
    world.setEnabled(car.chassis, false);
    stepN(world, 20);
    world.setEnabled(car.chassis, true);
    stepN(world, 50);
    EXPECT_NEAR(chassisY(), TestCar::restHeight(), 0.01f);
    EXPECT_TRUE(world.wheel(car.vehicle, 0).grounded);
}

class VehicleOverTrigger : public ::testing::TestWithParam<bool> {};

// A trigger volume around the wheels (a fuel pump's box) must not catch the wheel rays:
// the car rests as it would without it, on the ground, and the trigger still sees it.
TEST_P(VehicleOverTrigger, WheelRaysPassThroughTriggers) {
    bool withTrigger = GetParam();
    PhysicsWorld world;
    addGround(world);
    TestCar car = TestCar::build(world);
    if (withTrigger) {
        // From the ground up to y = 0.5: above the chassis's underside (0.39) but below the
        // wheel connections (0.59), so the wheel rays start outside it and cross its top.
        TriggerDesc pump;
        pump.shape = Shape::box({3.0f, 0.25f, 4.0f});
        pump.pose.position = {0.0f, 0.25f, 0.0f};
        // An owner different from the ground's, so a wheel that stood on the trigger would show up
        // in the groundOwner check.
        pump.owner = 55;
        world.createTrigger(pump);
    }
    stepN(world, 150);
    EXPECT_NEAR(world.pose(car.chassis).position.y, TestCar::restHeight(), 0.01f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(world.wheel(car.vehicle, i).grounded);
        EXPECT_EQ(world.wheel(car.vehicle, i).groundOwner, kGroundOwner);
    }
    std::vector<TriggerEvent> events = world.takeTriggerEvents();
    // Without a trigger there is nothing that could report an event. Returning here also keeps
    // front() and back() below from being called on an empty list.
    if (!withTrigger) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_FALSE(events.empty());
    // The events have piled up over all 150 steps. The car comes in once and then stays, so the
    // list opens with Enter and closes with Stay; a final Exit would mean the resting car had been
    // lost.
    EXPECT_EQ(events.front().kind, TriggerEventKind::Enter);
    EXPECT_EQ(events.front().otherOwner, 7u);
    EXPECT_EQ(events.back().kind, TriggerEventKind::Stay);
}

INSTANTIATE_TEST_SUITE_P(Trigger, VehicleOverTrigger, ::testing::Bool());

// Each wheel stands on what the world's own ray, cast down from the wheel's top through its
// reach, meets first, step after step: on the ground, on a kerb under the right-hand wheels
// and a crate under the left-hand ones, never on its own chassis, the car alongside or a
// trigger it drives through.
// The ground as a slab, or as a triangle mesh of small, gently rolling cells turned about
// the vertical and shifted, as a road is: the wheels' rays try its triangles themselves.
BodyId addRollingGround(PhysicsWorld& world) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    const int cells = 60;
    const float size = 1.0f;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            const float x = (float(i) - cells / 2.0f) * size, z = (float(j) - cells / 2.0f) * size;
            vertices.push_back({x, 0.03f * std::sin(1.3f * x) * std::cos(0.9f * z), z});
        }
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Vertices are stored z first, cells + 1 = 61 to a row, so the next one in z is a + 1
            // and the next in x is a + 61. Cell i = 1, j = 2 gives a = 63, b = 64, c = 124, d =
            // 125. Both triangles share the diagonal a to d and wind so that their normals point
            // up.
            const std::uint32_t a = std::uint32_t(i * (cells + 1) + j), b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    BodyDesc d;
    d.shape = Shape::mesh(std::move(vertices), std::move(indices));
    // The turn and the shift keep the mesh's own axes apart from the world's, so a ray tested
    // without being taken into the mesh's frame would hit the wrong triangle.
    d.pose = {{0.4f, 0.0f, 3.0f}, angleAxis(20.0f, kUp)};
    d.owner = kGroundOwner;
    return world.createBody(d);
}

class VehicleRays : public ::testing::TestWithParam<bool> {};

TEST_P(VehicleRays, EachWheelStandsOnWhatTheWorldsRayMeets) {
    PhysicsWorld world;
    if (GetParam()) addRollingGround(world);
    else addGround(world);
    // The kerb's top is at 0.12 m and it spans z from 3 to 6, in the path of the right-hand wheels
    // only, so the chassis is tilted while they are on it.
    BodyDesc kerb;
    kerb.shape = Shape::box({0.5f, 0.06f, 1.5f});
    kerb.pose.position = {0.8f, 0.06f, 4.5f};
    kerb.owner = 60;
    world.createBody(kerb);
    addBox(world, {-0.8f, 0.08f, 8.0f}, 61, {0.4f, 0.08f, 0.4f}, 30.0f);
    // A second car with owner 8 stands close by on the left. It is never driven and is there only
    // as something the wheel rays must not report.
    TestCar::build(world, {-2.4f, 1.0f, 0.0f}, 8);
    TriggerDesc pump;
    pump.shape = Shape::box({3.0f, 0.25f, 2.0f});
    pump.pose.position = {0.0f, 0.25f, 11.0f};
    pump.owner = 55;
    world.createTrigger(pump);
    TestCar car = TestCar::build(world);
    stepN(world, 100);
    car.drive(world, 1200.0f);
    std::vector<OwnerId> stoodOn;
    for (int step = 0; step < 200; ++step) {
        world.step(kStep);
        const Pose chassis = world.pose(car.chassis);
        for (int i = 0; i < 4; ++i) {
            const WheelState wheel = world.wheel(car.vehicle, i);
            const Vec3 top = chassis.position + chassis.rotation * world.wheelDesc(car.vehicle, i).connection;
            // The ray follows the chassis's own down axis, not the world's, because the springs
            // tilt with the car. Its length is the full reach of a wheel, 0.65 m.
            const auto hit = world.raycast(top, chassis.rotation * Vec3(0.0f, -1.0f, 0.0f), TestCar::kRest + TestCar::kRadius);
            ASSERT_EQ(wheel.grounded, hit.has_value()) << "wheel " << i << ", step " << step;
            if (!hit) continue;
            EXPECT_EQ(wheel.groundOwner, hit->owner) << "wheel " << i << ", step " << step;
            EXPECT_NEAR(glm::distance(wheel.contactPoint, hit->point), 0.0f, 1e-3f) << "wheel " << i << ", step " << step;
            // Each owner is noted once, in the order met, and the list is sorted afterwards. The
            // final comparison therefore fails on a surface never driven over as well as on an
            // owner that should never appear, such as 8 or 55.
            if (std::find(stoodOn.begin(), stoodOn.end(), wheel.groundOwner) == stoodOn.end())
                stoodOn.push_back(wheel.groundOwner);
        }
    }
    std::sort(stoodOn.begin(), stoodOn.end());
    EXPECT_EQ(stoodOn, (std::vector<OwnerId>{60, 61, kGroundOwner})) << "the ground, the kerb and the crate";
    EXPECT_GT(world.pose(car.chassis).position.z, 12.0f) << "it drove past the trigger";
}

INSTANTIATE_TEST_SUITE_P(Grounds, VehicleRays, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RollingMesh" : "Slab"); });

}  // namespace
}  // namespace av::test

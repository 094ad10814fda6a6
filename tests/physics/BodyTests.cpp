/*
 * Checks how bodies move, rest, collide and get rejected. Tests build their own PhysicsWorld, add
 * bodies through the fixture helpers or a BodyDesc, advance it in fixed 0.02 s steps and read
 * poses back by handle, so no state passes between them. Parameterised suites keep inputs and
 * expected outcomes in case structs; the last one expects std::invalid_argument from bad
 * descriptors, handles or step lengths.
 */
#include "PhysicsFixture.hpp"

#include <functional>
#include <stdexcept>
#include <string>

namespace av::test {
namespace {

TEST(PhysicsBody, FallsOneFixedStepPerCall) {
    PhysicsWorld world;
    BodyId box = addBox(world, {0.0f, 10.0f, 0.0f});
    // Bullet integrates velocity, then position: after n steps the drop is g dt^2 n(n+1)/2.
    // Any hidden sub-stepping or interpolation moves the box elsewhere.
    for (int n = 1; n <= 20; ++n) {
        world.step(kStep);
        // At n = 20 the drop is 9.81 * 0.0004 * 210 = 0.824, so y is 9.176. The continuous g t^2 /
        // 2 would give 0.785, far outside the tolerance.
        float expected = 10.0f - 9.81f * kStep * kStep * float(n * (n + 1)) / 2.0f;
        ASSERT_NEAR(world.pose(box).position.y, expected, 1e-4f) << "after step " << n;
    }
    EXPECT_NEAR(world.linearVelocity(box).y, -9.81f * 20 * kStep, 1e-4f);
    EXPECT_EQ(world.stepCount(), 20u);
}

TEST(PhysicsBody, BoxComesToRestOnStaticGroundAndSleeps) {
    PhysicsWorld world;
    addGround(world);
    BodyId box = addBox(world, {1.0f, 3.0f, -2.0f});
    // Falling 2.5 m takes about 0.7 s of the 4 s simulated; the rest lets the box settle and fall
    // asleep.
    stepN(world, 200);
    Pose p = world.pose(box);
    EXPECT_NEAR(p.position.y, 0.5f, 0.01f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.position.z, -2.0f, 1e-3f);
    EXPECT_LT(turnDegrees(p.rotation), 0.01f);
    EXPECT_LT(glm::length(world.linearVelocity(box)), 1e-3f);
    EXPECT_TRUE(world.isSleeping(box));
}

// A shape dropped from y = 3 and the height its origin should settle at, which depends on how its
// sizes are read: half extent 0.25 and full size 0.5 both give 0.25.
struct ShapeCase {
    const char* name;
    Shape shape;
    bool upright;   // freeze rotation so a tall shape cannot topple
    float restY;    // where the body's origin ends up on ground at y = 0
};

class PhysicsShapeRest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PhysicsShapeRest, RestsWhereItsSizeSays) {
    const ShapeCase& c = GetParam();
    PhysicsWorld world;
    addGround(world);
    BodyDesc d;
    d.shape = c.shape;
    d.type = BodyType::Dynamic;
    d.pose.position = {0.0f, 3.0f, 0.0f};
    // Lying on its side the capsule would rest at its radius, 0.25, instead of half its height,
    // 0.75.
    if (c.upright) d.freezeRotation = AxisLock::all();
    BodyId body = world.createBody(d);
    stepN(world, 200);
    EXPECT_NEAR(world.pose(body).position.y, c.restY, 0.015f);
}

// The compound shows that a child's turn and offset both count. Turned, the bar spans -1 to 1 in
// y; lifted, 0 to 2, so the origin rests at 0. Ignoring the turn would give -0.75, ignoring the
// lift 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsShapeRest,
    ::testing::Values(
        ShapeCase{"BoxHalfExtents", Shape::box({0.5f, 0.25f, 1.0f}), false, 0.25f},
        ShapeCase{"BoxSize", Shape::boxSize({1.0f, 0.5f, 2.0f}), false, 0.25f},
        ShapeCase{"Sphere", Shape::sphere(0.3f), false, 0.3f},
        // Height is end to end, caps included.
        ShapeCase{"CapsuleStanding", Shape::capsule(0.25f, 1.5f), true, 0.75f},
        // A bar 2 m long turned on end and lifted 1 m: its bottom is at the body's origin.
        ShapeCase{"CompoundTurnedAndLifted",
                  Shape::compound({{Shape::box({1.0f, 0.25f, 0.25f}), {0.0f, 1.0f, 0.0f},
                                    angleAxis(90.0f, {0.0f, 0.0f, 1.0f})}}),
                  true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, RestsOnTriangleMeshGround) {
    PhysicsWorld world;
    // Two triangles making a 20 x 20 floor at y = 0, facing up.
    BodyDesc ground;
    // Winding sets the facing: for 0, 2, 1 the cross product of edges 0-2 and 0-1 points to +Y.
    // The type stays at its default, static, since createBody rejects a dynamic mesh.
    ground.shape = Shape::mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    ground.owner = kGroundOwner;
    world.createBody(ground);
    // At x = z the box sits on the diagonal shared by both triangles, so the seam is tested too.
    BodyId box = addBox(world, {0.5f, 2.0f, 0.5f});
    stepN(world, 200);
    EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.015f);
}

struct FreezeCase {
    const char* name;
    AxisLock lock;
    bool expectTurned;
};

class PhysicsFreezeRotation : public ::testing::TestWithParam<FreezeCase> {};

// A ball hits a floating box 0.4 m right of its centre: the box is pushed forward and,
// unless yaw is frozen, spins about Y.
TEST_P(PhysicsFreezeRotation, OffCentreHitTurnsOnlyFreeAxes) {
    const FreezeCase& c = GetParam();
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    BodyDesc target;
    target.shape = Shape::box(Vec3(0.5f));
    target.type = BodyType::Dynamic;
    target.freezeRotation = c.lock;
    BodyId box = world.createBody(target);
    BodyDesc ball;
    ball.shape = Shape::sphere(0.2f);
    ball.type = BodyType::Dynamic;
    // At 0.2 m per step the ball covers the 2.3 m to the box face at z = -0.5 in about 12 steps,
    // leaving the other 28 for the turn to build up. Its centre at x = 0.4 is still within the
    // face, which ends at 0.5.
    ball.pose.position = {0.4f, 0.0f, -3.0f};
    BodyId shot = world.createBody(ball);
    world.setLinearVelocity(shot, {0.0f, 0.0f, 10.0f});
    stepN(world, 40);

    // Without this a ball that missed would let the locked cases pass.
    EXPECT_GT(world.pose(box).position.z, 0.1f) << "the ball must have hit the box";
    float turned = turnDegrees(world.pose(box).rotation);
    if (c.expectTurned)
        EXPECT_GT(turned, 5.0f);
    else
        EXPECT_LT(turned, 1e-3f);
}

// Lock flags are in x, y, z order. PitchOnly still turns because a push along z at x = 0.4 has its
// torque about Y, which that lock leaves free.
INSTANTIATE_TEST_SUITE_P(
    Locks, PhysicsFreezeRotation,
    ::testing::Values(FreezeCase{"None", {}, true}, FreezeCase{"All", AxisLock::all(), false},
                      FreezeCase{"YawOnly", {false, true, false}, false},
                      FreezeCase{"PitchOnly", {true, false, false}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, FreezingLaterStopsASpinningBody) {
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    BodyId box = addBox(world, Vec3(0.0f));
    world.setAngularVelocity(box, {0.0f, 3.0f, 0.0f});
    // Five steps at 3 rad/s turn the box about 17 degrees; without the lock the next 20 would add
    // about 69.
    stepN(world, 5);
    world.setFreezeRotation(box, AxisLock::all());
    Quat held = world.pose(box).rotation;
    stepN(world, 20);
    // inverse(held) * current is the turn since the lock was set. turnDegrees uses the absolute w,
    // so a quaternion and its negative count as the same rotation.
    EXPECT_LT(turnDegrees(glm::inverse(held) * world.pose(box).rotation), 1e-3f);
    EXPECT_TRUE(world.freezeRotation(box).y);
}

TEST(PhysicsBody, KinematicBodyFollowsThePoseItIsGivenAndPushes) {
    PhysicsWorld world;
    addGround(world);
    BodyDesc d;
    d.shape = Shape::box({0.25f, 0.5f, 1.0f});
    d.type = BodyType::Kinematic;
    d.pose.position = {0.0f, 0.5f, 0.0f};
    BodyId pusher = world.createBody(d);
    BodyId box = addBox(world, {2.0f, 0.5f, 0.0f});
    stepN(world, 10);
    EXPECT_NEAR(world.pose(pusher).position.y, 0.5f, 1e-6f) << "gravity must not move it";

    float x = 0.0f;
    for (int i = 0; i < 60; ++i) {
        x += 0.05f;
        // The pose is set before the step so that the step sees a 0.05 m move, which is 2.5 m/s.
        // The pusher's face meets the box's near side, x = 1.5, after 25 moves.
        world.setPose(pusher, {{x, 0.5f, 0.0f}, {}});
        world.step(kStep);
    }
    EXPECT_FLOAT_EQ(world.pose(pusher).position.x, x);
    // Bullet derives the velocity it pushes with from the pose change.
    EXPECT_NEAR(world.linearVelocity(pusher).x, 0.05f / kStep, 1e-3f);
    // The pusher ends at x = 3 with its face at 3.25, so a box pushed ahead is centred near 3.75;
    // 0.05 allows for slight penetration.
    EXPECT_GT(world.pose(box).position.x, x + 0.25f + 0.5f - 0.05f);
}

TEST(PhysicsBody, SetPoseTeleportsADynamicBody) {
    PhysicsWorld world;
    addGround(world);
    BodyId box = addBox(world, {0.0f, 0.5f, 0.0f});
    stepN(world, 150);
    // Sleep is a precondition: only then does the later fall show that setPose wakes the body.
    ASSERT_TRUE(world.isSleeping(box));
    Quat turned = angleAxis(30.0f, kUp);
    world.setPose(box, {{3.0f, 4.0f, 0.0f}, turned});
    // Read before a step runs, so the new pose has to be visible at once and exactly.
    EXPECT_EQ(world.pose(box).position, Vec3(3.0f, 4.0f, 0.0f));
    stepN(world, 1);
    EXPECT_LT(world.pose(box).position.y, 4.0f) << "woken and falling";
    EXPECT_NEAR(world.pose(box).position.x, 3.0f, 1e-5f);
    EXPECT_LT(turnDegrees(glm::inverse(turned) * world.pose(box).rotation), 1e-3f);
}

TEST(PhysicsBody, RemovingTheGroundWakesWhatRestsOnIt) {
    PhysicsWorld world;
    BodyId ground = addGround(world);
    BodyId box = addBox(world, {0.0f, 0.5f, 0.0f});
    stepN(world, 150);
    // A box still asleep would hang in the air once the ground is gone. Awake, it falls 0.82 m in
    // 20 steps, from 0.5 to about -0.32.
    ASSERT_TRUE(world.isSleeping(box));
    world.removeBody(ground);
    EXPECT_FALSE(world.contains(ground));
    stepN(world, 20);
    EXPECT_LT(world.pose(box).position.y, 0.0f);
}

TEST(PhysicsBody, DisabledBodyIsOutOfTheWorldUntilEnabled) {
    PhysicsWorld world;
    BodyId ground = addGround(world);
    BodyId box = addBox(world, {0.0f, 2.0f, 0.0f});
    world.setEnabled(ground, false);
    EXPECT_FALSE(world.isEnabled(ground));
    stepN(world, 50);
    EXPECT_LT(world.pose(box).position.y, 0.0f) << "fell through the disabled ground";
    // The box is by now about 3 m below ground and falling at nearly 10 m/s. It is put back above
    // the slab and stopped before the ground returns, so that it lands from a clean 1.5 m drop.
    world.setPose(box, {{0.0f, 2.0f, 0.0f}, {}});
    world.setLinearVelocity(box, Vec3(0.0f));
    world.setEnabled(ground, true);
    stepN(world, 150);
    EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.01f);
}

// An empty mask leaves the descriptor's own default in force for that body.
struct FilterCase {
    const char* name;
    std::optional<std::uint32_t> groundMask;
    std::optional<std::uint32_t> boxMask;
    bool rests;
};

class PhysicsCollisionFilter : public ::testing::TestWithParam<FilterCase> {};

// A pair collides only if each body's mask contains the other's group, so one refusal is enough to
// let the box fall through.
TEST_P(PhysicsCollisionFilter, BothSidesMustAccept) {
    const FilterCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc ground;
    ground.shape = Shape::box({50.0f, 0.5f, 50.0f});
    ground.pose.position.y = -0.5f;
    ground.mask = c.groundMask;
    world.createBody(ground);
    BodyDesc box;
    box.shape = Shape::box(Vec3(0.5f));
    box.type = BodyType::Dynamic;
    box.pose.position.y = 2.0f;
    box.mask = c.boxMask;
    BodyId b = world.createBody(box);
    stepN(world, 100);
    // After 2 s a box that passes through is almost 20 m down, so the two outcomes cannot be
    // confused.
    if (c.rests)
        EXPECT_NEAR(world.pose(b).position.y, 0.5f, 0.01f);
    else
        EXPECT_LT(world.pose(b).position.y, -1.0f);
}

// GroundSkipsDynamic clears the Default bit, which is the group a dynamic body has when its
// descriptor names none.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsCollisionFilter,
    ::testing::Values(FilterCase{"Defaults", std::nullopt, std::nullopt, true},
                      FilterCase{"BoxSkipsStatic", std::nullopt, CollisionGroup::All & ~CollisionGroup::Static, false},
                      FilterCase{"GroundSkipsDynamic", CollisionGroup::All & ~CollisionGroup::Default, std::nullopt,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsBody, CollisionFilterCanChangeAtRunTime) {
    PhysicsWorld world;
    addGround(world);
    BodyId box = addBox(world, {0.0f, 0.5f, 0.0f});
    stepN(world, 20);
    // The box already rests on the ground here, so the new mask has to end an existing contact,
    // not just prevent new ones.
    world.setCollisionFilter(box, CollisionGroup::FirstFree, CollisionGroup::All & ~CollisionGroup::Static);
    stepN(world, 50);
    EXPECT_LT(world.pose(box).position.y, -1.0f);
}

TEST(PhysicsBody, OwnerAndTypeAreKept) {
    PhysicsWorld world;
    BodyId ground = addGround(world, 0.0f, 41);
    // Both bodies overlap at the origin, which does not matter because no step is run.
    BodyId box = addBox(world, Vec3(0.0f), 42);
    EXPECT_EQ(world.owner(ground), 41u);
    EXPECT_EQ(world.owner(box), 42u);
    EXPECT_EQ(world.type(ground), BodyType::Static);
    EXPECT_EQ(world.type(box), BodyType::Dynamic);
    EXPECT_LT(ground.value, box.value) << "handles follow creation order";
}

struct BadCall {
    const char* name;
    std::function<void(PhysicsWorld&)> call;
};

class PhysicsRejects : public ::testing::TestWithParam<BadCall> {};

// Setup inside a call runs under the same EXPECT_THROW, so helpers used there must succeed, or a
// case would pass for the wrong reason.
TEST_P(PhysicsRejects, WithInvalidArgument) {
    PhysicsWorld world;
    EXPECT_THROW(GetParam().call(world), std::invalid_argument);
}

// The mass defaults to a valid 1 so that the shape is the only thing left to reject.
BodyDesc dynamicWith(Shape shape, float mass = 1.0f) {
    BodyDesc d;
    d.shape = std::move(shape);
    d.type = BodyType::Dynamic;
    d.mass = mass;
    return d;
}

// Each case breaks one rule. ShortCapsule, for example, has radius 0.5, so its caps alone need a
// height of 1.0 and 0.8 cannot hold them.
INSTANTIATE_TEST_SUITE_P(
    Calls, PhysicsRejects,
    ::testing::Values(
        BadCall{"DynamicWithoutMass", [](PhysicsWorld& w) { w.createBody(dynamicWith(Shape::sphere(1), 0.0f)); }},
        BadCall{"DynamicMesh",
                [](PhysicsWorld& w) { w.createBody(dynamicWith(Shape::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}))); }},
        BadCall{"FlatBox", [](PhysicsWorld& w) { w.createBody(dynamicWith(Shape::box({1, 0, 1}))); }},
        BadCall{"ShortCapsule", [](PhysicsWorld& w) { w.createBody(dynamicWith(Shape::capsule(0.5f, 0.8f))); }},
        BadCall{"MeshIndexPastEnd",
                [](PhysicsWorld& w) {
                    BodyDesc d;
                    // Three vertices allow indices 0 to 2. The body stays static so that the
                    // index, not a dynamic mesh, causes the throw.
                    d.shape = Shape::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
                    w.createBody(d);
                }},
        BadCall{"EmptyCompound", [](PhysicsWorld& w) { w.createBody(dynamicWith(Shape::compound({}))); }},
        BadCall{"MeshTrigger",
                [](PhysicsWorld& w) {
                    TriggerDesc d;
                    d.shape = Shape::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
                    w.createTrigger(d);
                }},
        BadCall{"EmptyHandle", [](PhysicsWorld& w) { w.pose(BodyId{}); }},
        BadCall{"RemovedBody",
                [](PhysicsWorld& w) {
                    BodyId b = addBox(w, Vec3(0.0f));
                    w.removeBody(b);
                    w.setLinearVelocity(b, Vec3(1.0f));
                }},
        BadCall{"TriggerAsBody",
                [](PhysicsWorld& w) {
                    TriggerDesc d;
                    TriggerId t = w.createTrigger(d);
                    // The value belongs to a live trigger, so checking that the handle exists is
                    // not enough; its kind has to be checked too.
                    w.pose(BodyId{t.value});
                }},
        BadCall{"StaticChassis", [](PhysicsWorld& w) { w.createVehicle(addGround(w)); }},
        BadCall{"WheelPastEnd",
                [](PhysicsWorld& w) {
                    TestCar car = TestCar::build(w);
                    // The car has wheels 0 to 3, so 4 is the first index out of range.
                    w.setSuspensionDistance(car.vehicle, 4, 0.2f);
                }},
        BadCall{"ZeroStep", [](PhysicsWorld& w) { w.step(0.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace av::test

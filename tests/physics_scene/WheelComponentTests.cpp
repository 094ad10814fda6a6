/*
 * Checks a car assembled from wheel components against simple statics and geometry: where it comes
 * to rest, how it reacts when suspension, torque, steering or brakes are written while it runs,
 * and what happens when a wheel joins late. The fixture drops the car from above its rest height,
 * so a test first steps until it has settled and only then measures or changes anything. Expected
 * heights come from one formula shared by the tests, and the wheel array's order decides which
 * axle a test acts on.
 */
#include "PhysicsSceneFixture.hpp"

namespace av::test {
namespace {

// A 1000 kg car made of components: body collider on a child, four wheel objects by name.
class WheelScene : public PhysicsScene {
protected:
    static constexpr float kRadius = 0.35f;
    static constexpr float kRest = 0.3f;
    // Height of the wheel objects relative to the car's origin, so they sit 0.1 m below it.
    static constexpr float kConnectionY = -0.1f;

    void SetUp() override {
        PhysicsScene::SetUp();
        ground();
        car = &object("Carro", {0.0f, 1.2f, 0.0f});
        car->addComponent<Rigidbody>().mass = 1000.0f;
        box(object("Lataria", Vec3(0.0f), car), {1.8f, 0.6f, 4.0f});
        // Indices 0 and 1 are the front axle (z = 1.4), 2 and 3 the rear; even indices are on the
        // +X side. The tests pick axles by these numbers, so names and corners must keep this
        // order.
        const char* names[4] = {"FRRodaFisica", "FLRodaFisica", "BRRodaFisica", "BLRodaFisica"};
        const Vec3 corners[4] = {{0.8f, kConnectionY, 1.4f}, {-0.8f, kConnectionY, 1.4f},
                                 {0.8f, kConnectionY, -1.4f}, {-0.8f, kConnectionY, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            auto& w = object(names[i], corners[i], car).addComponent<WheelCollider>();
            w.radius = kRadius;
            w.suspensionDistance = kRest;
            wheels[i] = &w;
        }
    }

    // The chassis centre on flat ground: each spring carries a quarter of the weight.
    static float restHeight(float rest = kRest) { return kRadius + rest - 9.81f / (4.0f * 40.0f) - kConnectionY; }
    float height() const { return car->transform().position().y; }

    GameObject* car = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(WheelScene, CarSettlesOnItsWheelsAndTheirPosesFollowTheSimulation) {
    Vec3 position;
    Quat rotation;
    wheels[0]->getWorldPose(position, rotation);
    // No step has run, so the spring is at full length: 1.2 - 0.1 - 0.3 = 0.8.
    EXPECT_NEAR(position.y, 1.2f + kConnectionY - kRest, 1e-5f) << "before the first step it hangs below its object";

    steps(150);
    // 0.35 + 0.3 - 0.0613 + 0.1 gives about 0.689 m, down from the 1.2 m it was created at.
    EXPECT_NEAR(height(), restHeight(), 0.01f);
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();
        w->getWorldPose(position, rotation);
        EXPECT_NEAR(position.y, kRadius, 0.005f) << "on its rim";
        EXPECT_NEAR(position.x, w->transform().position().x, 0.005f);
    }
}

// The two change fields must equal the sums of their step lists: 0.05 three times and -0.05 once
// make 0.10.
struct SuspensionCase {
    const char* name;
    std::vector<float> frontSteps;  // added to the front wheels' distance, one press each
    std::vector<float> rearSteps;
    float frontChange;
    float rearChange;
};

class SuspensionAtRunTime : public WheelScene, public ::testing::WithParamInterface<SuspensionCase> {};

TEST_P(SuspensionAtRunTime, WrittenDistanceReadsBackAndMovesTheChassis) {
    steps(150);
    // Taken once the car has settled and before any distance is written, so the later difference
    // compares two resting states.
    const float before = height();
    const auto& c = GetParam();
    for (float s : c.frontSteps)
        for (int i : {0, 1}) wheels[i]->suspensionDistance += s;
    for (float s : c.rearSteps)
        for (int i : {2, 3}) wheels[i]->suspensionDistance += s;
    EXPECT_NEAR(wheels[0]->suspensionDistance, kRest + c.frontChange, 1e-6f);
    EXPECT_NEAR(wheels[3]->suspensionDistance, kRest + c.rearChange, 1e-6f);
    steps(200);
    // The car's origin is midway between the axles, so it moves by the mean of both changes: 0.10
    // at the front alone lifts it 0.05.
    EXPECT_NEAR(height() - before, (c.frontChange + c.rearChange) / 2.0f, 0.01f);
    // Wheelbase 2.8 m: the nose points up by the difference of the two axles.
    const Vec3 forward = car->transform().forward();
    // The slope is height difference over wheelbase: 0.10 / 2.8 is about 0.036, both for the front
    // raised and for the rear lowered by 0.10. Equal changes leave the car level.
    EXPECT_NEAR(forward.y, (c.frontChange - c.rearChange) / 2.8f, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(Presses, SuspensionAtRunTime,
                         ::testing::Values(SuspensionCase{"ThreeUpOneDownAtTheFront", {0.05f, 0.05f, 0.05f, -0.05f}, {}, 0.10f, 0.0f},
                                           SuspensionCase{"BothAxlesUp", {0.1f}, {0.1f}, 0.1f, 0.1f},
                                           SuspensionCase{"RearDown", {}, {-0.05f, -0.05f}, 0.0f, -0.10f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelScene, DriveValuesOfTheWheelsPushAndSteerTheCar) {
    steps(100);
    const Vec3 start = car->transform().position();
    // Only the rear wheels drive; the torque stays on through the steering phase, so the car is
    // still being pushed while it turns.
    wheels[2]->motorTorque = wheels[3]->motorTorque = 700.0f;
    steps(100);
    const Vec3 moved = car->transform().position() - start;
    EXPECT_GT(moved.z, 2.0f) << "forward is the car's +Z";
    EXPECT_LT(std::abs(moved.x), 0.05f);
    EXPECT_GT(car->getComponent<Rigidbody>()->velocity().z, 1.0f);

    wheels[0]->steerAngle = wheels[1]->steerAngle = 20.0f;
    steps(100);
    EXPECT_GT(car->transform().forward().x, 0.1f) << "positive steering turns right";

    for (WheelCollider* w : wheels) {
        // The drive torque has to go first, or it would work against the brakes.
        w->motorTorque = 0.0f;
        w->brakeTorque = 2000.0f;
    }
    steps(150);
    const Vec3 v = car->getComponent<Rigidbody>()->velocity();
    // Vertical speed is left out, so leftover suspension movement cannot fail the check.
    EXPECT_LT(glm::length(Vec3(v.x, 0.0f, v.z)), 0.05f) << "braked to a stop";
}

TEST_F(WheelScene, WheelShownLaterJoinsTheCar) {
    // Hidden before the first step, so the car settles on three wheels from the start.
    wheels[3]->gameObject().setActive(false);
    steps(150);
    EXPECT_FALSE(wheels[3]->inVehicle());
    // The height of the car's right axis is zero when level; the absolute value accepts a lean to
    // either side.
    const float tilted = car->transform().right().y;
    EXPECT_GT(std::abs(tilted), 0.01f) << "three wheels: the car leans onto its missing corner";
    wheels[3]->gameObject().setActive(true);
    steps(200);
    EXPECT_TRUE(wheels[3]->isGrounded());
    // The same height as a car that had four wheels all along, so the late wheel carries its full
    // share.
    EXPECT_NEAR(height(), restHeight(), 0.01f);
    EXPECT_NEAR(car->transform().right().y, 0.0f, 0.005f);
}

}  // namespace
}  // namespace av::test

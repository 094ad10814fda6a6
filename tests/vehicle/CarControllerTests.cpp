/*
 * Drives one car through real physics steps and checks its motion, fuel, braking and steering. The
 * CarTest fixture loads the scene before each test. A test then gives an input, either through
 * hold(), which stays in force until release(), or through keys, an axis or the on-screen buttons,
 * and lets time pass with seconds() or frames() before reading the car back. FuelKept and
 * InputSources run one test body over a table of cases, and the input cases carry functions that
 * act on the running fixture.
 */
#include "VehicleFixture.hpp"

#include <cmath>
#include <functional>
#include <limits>

#include "hud/Speedometer.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarControlButton.hpp"

namespace av::test {
namespace {

class CarTest : public DrivingTest {
protected:
    // The base fixture has to be set up before load() can use it. Tests built on this class
    // therefore start with the car already in the scene.
    void SetUp() override {
        DrivingTest::SetUp();
        load();
    }
    WheelCollider& wheel(int i) {
        WheelCollider* w = car().wheel(i);
        // Throwing ends the test with the wheel's number in the message, where going on would
        // dereference null.
        if (!w) throw std::runtime_error("car without wheel " + std::to_string(i));
        return *w;
    }
};

TEST_F(CarTest, SettlesOnItsFourNamedWheelsWithTheVisibleWheelsOnThem) {
    // This is the index order the other tests rely on: 0 and 1 are the front wheels, right then
    // left, and 2 and 3 the rear ones.
    const char* names[4] = {"FRRodaFisica", "FLRodaFisica", "BRRodaFisica", "BLRodaFisica"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wheel(i).gameObject().name(), names[i]);
        EXPECT_TRUE(wheel(i).isGrounded()) << names[i];
    }
    const float before = position().y;
    seconds(1.0f);
    EXPECT_NEAR(position().y, before, 0.002f) << "at rest, not bouncing";
    EXPECT_NEAR(position().y, 0.0f, 0.03f) << "the car's origin sits on the ground";
    EXPECT_NEAR(car().transform().up().y, 1.0f, 1e-4f) << "level";
    EXPECT_NEAR(car().speedKmh(), 0.0f, 0.05f);
    // The visible wheel is where the physics wheel is.
    const Ref<Transform>* visuals[4] = {&car().visualFR, &car().visualFL, &car().visualBR, &car().visualBL};
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat r;
        wheel(i).getWorldPose(p, r);
        EXPECT_NEAR(glm::length((*visuals[i])->position() - p), 0.0f, 1e-4f) << names[i];
        // On flat ground at height 0 the wheel's centre stands one radius up, so a sunken or
        // floating wheel shows here.
        EXPECT_NEAR(p.y, wheel(i).radius, 0.01f) << "on its rim";
    }
}

TEST_F(CarTest, ThrottleDrivesForwardBurningFuelAndTheSpeedometerShowsIt) {
    const Vec3 start = position();
    const float fuel = car().fuelAmount;
    car().hold(1.0f, 0.0f);
    seconds(3.0f);
    const Vec3 moved = position() - start;
    EXPECT_GT(moved.z, 8.0f) << "forward is the car's +Z";
    EXPECT_LT(std::abs(moved.x), 0.2f);
    EXPECT_GT(car().speedKmh(), 20.0f);
    EXPECT_TRUE(car().enginePulling());
    // 150 physics steps at full throttle (a float near 70 l holds steps of 0.4 ml to a few µl).
    EXPECT_NEAR(fuel - car().fuelAmount, 150 * 0.02f * car().fuelConsumption, 1e-3f);
    EXPECT_EQ(car().getComponent<Speedometer>()->label->text, std::to_string(std::lround(car().speedKmh())) + " km/h");

    car().release();
    const float coasting = car().fuelAmount;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(car().fuelAmount, coasting) << "no fuel burnt without throttle";
    EXPECT_FALSE(car().enginePulling());
}

TEST_F(CarTest, EmptyTankStopsThePull) {
    car().setFuel(0.0f);
    car().hold(1.0f, 0.0f);
    seconds(2.0f);
    EXPECT_LT(std::abs(car().speedKmh()), 0.5f);
    EXPECT_FALSE(car().enginePulling());
    EXPECT_EQ(car().fuelAmount, 0.0f) << "never below empty";
    // hold() is still in force from above, so fuel alone must bring the pull back without a new
    // press of the pedal.
    car().setFuel(5.0f);
    seconds(2.0f);
    EXPECT_TRUE(car().enginePulling());
    EXPECT_GT(car().speedKmh(), 10.0f);
}

TEST_F(CarTest, RunningDryWhileDrivingCutsTheEngine) {
    car().setFuel(0.01f);
    car().hold(1.0f, 0.0f);
    seconds(1.0f);  // 0.01 l lasts 25 steps at full throttle
    // The fuel is gone after 25 of the 50 steps in that second, so the car has already been
    // rolling for about half a second when its speed is read.
    EXPECT_EQ(car().fuelAmount, 0.0f);
    EXPECT_FALSE(car().enginePulling());
    const float speed = car().speedKmh();
    EXPECT_GT(speed, 3.0f) << "it got going on what there was";
    seconds(0.5f);
    EXPECT_LT(car().speedKmh(), speed - 0.5f) << "and rolls out";
}

// One amount put into the tank and the amount that must remain, for a tank of 70 litres.
// Not-a-number has its own case because it compares false with both limits, so a plain clamp would
// let it through; it must end as 0.
struct FuelCase {
    const char* name;
    float written;
    float kept;
};

class FuelKept : public CarTest, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(FuelKept, AmountStaysWithinTheTankWhoeverWritesIt) {
    car().fuelAmount = GetParam().written;
    // A direct write to the field is only corrected once a frame has run. setFuel() below is
    // checked with no frame between, so it has to limit the amount itself.
    frames(*engine, 1);
    EXPECT_FLOAT_EQ(car().fuelAmount, GetParam().kept);
    car().setFuel(GetParam().written);
    EXPECT_FLOAT_EQ(car().fuelAmount, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Amounts, FuelKept,
                         ::testing::Values(FuelCase{"Within", 35.5f, 35.5f}, FuelCase{"Full", 70.0f, 70.0f},
                                           FuelCase{"OverTheTop", 100.0f, 70.0f}, FuelCase{"BelowEmpty", -3.0f, 0.0f},
                                           FuelCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, PedalAgainstTheMotionBrakesBeforeItReverses) {
    car().hold(1.0f, 0.0f);
    seconds(2.0f);
    const float forward = car().speedKmh();
    ASSERT_GT(forward, 15.0f);
    car().hold(-1.0f, 0.0f);
    seconds(0.3f);
    EXPECT_LT(car().speedKmh(), forward - 5.0f);
    // The 0.3 s is short enough to catch the car still rolling forward, which is the phase where
    // the reverse pedal must act as a brake.
    EXPECT_GT(car().speedKmh(), 1.0f);
    EXPECT_GT(car().brake(), 0.9f);
    EXPECT_FALSE(car().enginePulling()) << "braking, not driving backwards";
    seconds(6.0f);
    EXPECT_LT(car().speedKmh(), -5.0f) << "stopped, then reversing";
    // Reverse speed has its own limit, and the extra 1 km/h allows for a small overshoot.
    EXPECT_GE(car().speedKmh(), -car().maxReverseKmh - 1.0f);
}

TEST_F(CarTest, SteeringTurnsTheCarRight) {
    car().hold(0.6f, 1.0f);
    seconds(3.0f);
    // On level ground forward().x is the sine of the angle away from +Z, so 0.3 asks for a turn of
    // at least about 17 degrees.
    EXPECT_GT(car().transform().forward().x, 0.3f);
    EXPECT_GT(wheel(0).steerAngle, 0.0f);
    EXPECT_EQ(wheel(2).steerAngle, 0.0f) << "the rear wheels do not steer";
}

struct InputCase {
    const char* name;
    // Functions taking the fixture, because the table is built when the tests are registered,
    // before any test has an engine to press keys on.
    std::function<void(DrivingTest&)> press;
    std::function<void(DrivingTest&)> lift;
    float forward;  // +1 drives forward, -1 reverses, 0 does not move along Z
    float steer;    // sign of the front wheels' steering
};

class InputSources : public CarTest, public ::testing::WithParamInterface<InputCase> {};

// Finds an on-screen button by its object's name. A missing object and an object without the
// control both throw, so a renamed button stops the test with its name in the message.
CarControlButton& onScreen(DrivingTest& t, const std::string& name) {
    GameObject* o = t.engine->world().find(name);
    if (!o || !o->getComponent<CarControlButton>()) throw std::runtime_error("no on-screen control " + name);
    return *o->getComponent<CarControlButton>();
}

TEST_P(InputSources, EachSourceDrivesTheCarUntilLetGo) {
    const Vec3 start = position();
    GetParam().press(*this);
    seconds(2.0f);
    const float moved = (position() - start).z;
    if (GetParam().forward > 0) EXPECT_GT(moved, 2.0f);
    if (GetParam().forward < 0) EXPECT_LT(moved, -1.0f);
    if (GetParam().forward == 0) EXPECT_NEAR(moved, 0.0f, 0.1f);
    // Wheel 1 is the front left one. Its angle must pass 1 degree to count as steering, while the
    // straight cases demand exactly 0.
    if (GetParam().steer > 0) EXPECT_GT(wheel(1).steerAngle, 1.0f);
    if (GetParam().steer < 0) EXPECT_LT(wheel(1).steerAngle, -1.0f);
    if (GetParam().steer == 0) EXPECT_EQ(wheel(1).steerAngle, 0.0f);
    GetParam().lift(*this);
    seconds(0.5f);
    // Letting go must end the pull and bring the wheels fully back to centre within half a second;
    // a source that stays latched fails here.
    EXPECT_FALSE(car().enginePulling());
    EXPECT_EQ(wheel(1).steerAngle, 0.0f);
}

// The four makers below capture a bare pointer, which is fine for string literals because they
// live as long as the program. A temporary string's c_str() would dangle by the time the test
// runs.
auto key(const char* k) {
    return [k](DrivingTest& t) { t.engine->input().pressKey(k); };
}
auto unkey(const char* k) {
    return [k](DrivingTest& t) { t.engine->input().releaseKey(k); };
}
auto axis(const char* a, float v) {
    return [a, v](DrivingTest& t) { t.engine->input().setAxis(a, v); };
}
auto pressOnScreen(const char* name) {
    return [name](DrivingTest& t) { onScreen(t, name).Press(); };
}
auto releaseOnScreen(const char* name) {
    return [name](DrivingTest& t) { onScreen(t, name).Release(); };
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InputSources,
    ::testing::Values(InputCase{"KeyW", key("W"), unkey("W"), 1, 0}, InputCase{"KeyUp", key("Up"), unkey("Up"), 1, 0},
                      InputCase{"KeyS", key("S"), unkey("S"), -1, 0},
                      InputCase{"KeyD", key("D"), unkey("D"), 0, 1}, InputCase{"KeyLeft", key("Left"), unkey("Left"), 0, -1},
                      // The window names keys in lower case.
                      InputCase{"WindowUp", key("up"), unkey("up"), 1, 0}, InputCase{"WindowRight", key("right"), unkey("right"), 0, 1},
                      InputCase{"VerticalAxis", axis("Vertical", 0.8f), axis("Vertical", 0.0f), 1, 0},
                      InputCase{"ThrottleButton", pressOnScreen("Acelerador"), releaseOnScreen("Acelerador"), 1, 0},
                      InputCase{"ReverseButton", pressOnScreen("Re"), releaseOnScreen("Re"), -1, 0},
                      InputCase{"LeftButton", pressOnScreen("Esquerda"), releaseOnScreen("Esquerda"), 0, -1},
                      InputCase{"RightButton", pressOnScreen("Direita"), releaseOnScreen("Direita"), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, ScriptHoldOverridesTheKeys) {
    engine->input().pressKey("S");
    car().hold(1.0f, 0.0f);
    const Vec3 start = position();
    seconds(2.0f);
    // S is never released, so both inputs are present throughout and only the held one may decide
    // the direction.
    EXPECT_GT((position() - start).z, 2.0f);
}

TEST_F(CarTest, BrakeButtonStopsTheCar) {
    car().hold(1.0f, 0.0f);
    seconds(2.0f);
    // Ends the held throttle first, so the button alone does the braking. The speed is read before
    // any further step, which proves there was something to stop.
    car().release();
    ASSERT_GT(car().speedKmh(), 15.0f);
    onScreen(*this, "Freio").Press();
    seconds(2.0f);
    EXPECT_LT(std::abs(car().speedKmh()), 0.5f);
    EXPECT_FLOAT_EQ(car().brake(), 1.0f);
}

TEST_F(CarTest, SpaceBrakesAsTheWindowNamesIt) {
    car().hold(1.0f, 0.0f);
    seconds(2.0f);
    car().release();
    ASSERT_GT(car().speedKmh(), 15.0f);
    engine->input().pressKey("space");
    seconds(2.0f);
    EXPECT_LT(std::abs(car().speedKmh()), 0.5f);
    EXPECT_FLOAT_EQ(car().brake(), 1.0f);
}

TEST_F(CarTest, UnknownOnScreenControlIsAFailureOfThatPress) {
    auto& b = onScreen(*this, "Acelerador");
    b.control = "turbo";
    // The control's name is looked up when the button is pressed, so changing it on a live button
    // is enough to provoke the error.
    EXPECT_THROW(b.Press(), std::invalid_argument);
    // The failed press must not leave the button marked as held.
    EXPECT_FALSE(b.pressed());
}

}  // namespace
}  // namespace av::test

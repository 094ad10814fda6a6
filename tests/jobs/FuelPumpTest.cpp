// The fuel pump on the real physics world: a car parked in the pump's volume is filled and
// charged by time, and pays for the litres still missing when something leaves.
#include "TownPhysics.hpp"
#include "jobs/testegasolina.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// Checks how the pump fills and charges a car that is moved in and out of its trigger volume by
// setting its position, with physics steps in between to deliver the enter, stay and exit events.
// Each stay adds fuel, measures the litres still missing into capacidade and, up to 61 litres,
// takes money by time. An exit charges for the litres last measured and clears that measure. Money
// is the shared DataGame::Result, which the tests set to a known value before the part they
// measure.
const Vec3 kBomba{0.0f, 0.0f, 0.0f};
const Vec3 kNaBomba{0.0f, 0.65f, 0.0f};
const Vec3 kForaDoPosto{0.0f, 0.65f, 40.0f};

class FuelPumpTest : public TownTest {
protected:
    FuelPumpTest() {
        ground();
        GameObject& v = volume("Bomba", kBomba);
        pump = &v.addComponent<testegasolina>();
        encher = &button("Encher");
        parar = &button("Parar");
        parar->gameObject().setActive(false);
        pump->encher = encher;
        pump->parar = parar;
    }
    CarController& carro(float litros, float capacidade = 70.0f) {
        CarController& c = drivable("Carro", kForaDoPosto, capacidade, litros);
        steps(20);  // settled on its wheels, outside
        return c;
    }
    static void ir(CarController& c, Vec3 p) { c.gameObject().transform().setPosition(p); }
    // Physics steps spent inside that refuel: the step that enters hears no stay.
    static float segundosDeFicar(int passos) { return (passos - 1) * 0.02f; }

    testegasolina* pump;
    Button *encher, *parar;
};

TEST_F(FuelPumpTest, TenSecondsWithFiftyLitresInASeventyLitreTank) {
    pump->refillSpeed = 1.0f;
    CarController& c = carro(50.0f);
    DataGame::Result = 1000.0f;
    ir(c, kNaBomba);
    steps(500);
    const float dentro = segundosDeFicar(500);
    EXPECT_NEAR(c.fuelAmount, 50.0f + dentro, 1e-3f);
    // Despite its name, capacidade holds the litres missing, not the size of the tank: here 70 -
    // 59.98 = 10.02.
    EXPECT_NEAR(pump->capacidade, 70.0f - c.fuelAmount, 1e-4f);
    EXPECT_NEAR(DataGame::Result, 1000.0f - 10.0f * dentro, 1e-2f) << "10 a second while at most 61 litres";
    EXPECT_EQ(pump->targetVehicle.tryGet(), &c);
    EXPECT_EQ(pump->litros.tryGet(), &c);

    // Both values are read before the car leaves, since the exit charge depends on the level at
    // that moment: 5 * 10.02 = 50.1.
    const float antes = DataGame::Result, missing = 70.0f - c.fuelAmount;
    ir(c, kForaDoPosto);
    steps(2);
    EXPECT_NEAR(DataGame::Result, antes - 5.0f * missing, 1e-2f) << "5 a litre still missing";
    EXPECT_FALSE(pump->targetVehicle.valid());
    EXPECT_FALSE(pump->litros.valid());
    EXPECT_EQ(pump->capacidade, 0.0f);
    EXPECT_NEAR(c.fuelAmount, 50.0f + dentro, 1e-3f) << "nothing more once out";
}

TEST_F(FuelPumpTest, TheChargeByTimeStopsAboveSixtyOneLitres) {
    struct Case {
        float litros;
        bool cobrado;
    };
    // 61 itself is still charged by time and 61.01 is not, which pins the limit as inclusive.
    const Case cases[] = {{61.0f, true}, {61.01f, false}, {20.0f, true}, {70.0f, false}};
    pump->refillSpeed = 0.0f;  // the level stays where the case puts it
    CarController& c = carro(0.0f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.litros);
        c.setFuel(k.litros);
        DataGame::Result = 0.0f;
        ir(c, kNaBomba);
        // 51 steps are 50 stays, exactly one second, hence a charge of 10.
        steps(51);
        EXPECT_NEAR(DataGame::Result, k.cobrado ? -10.0f : 0.0f, 1e-3f);
        // Cleared again so that the exit charge is seen alone: 45 for 61 litres, nothing for a
        // full tank.
        DataGame::Result = 0.0f;
        ir(c, kForaDoPosto);
        steps(2);
        EXPECT_NEAR(DataGame::Result, -5.0f * (70.0f - k.litros), 1e-3f);
    }
}

TEST_F(FuelPumpTest, AFullTankFilledPastTheBrimPaysNothingOnLeaving) {
    pump->refillSpeed = 3.0f;
    CarController& c = carro(69.9f);
    ir(c, kNaBomba);
    steps(30);
    // 29 stays at 3 litres a second would add 1.74 and reach 71.64. The level stops at exactly 70,
    // which leaves nothing missing to pay for.
    EXPECT_EQ(c.fuelAmount, 70.0f);
    EXPECT_EQ(pump->capacidade, 0.0f);
    DataGame::Result = 0.0f;
    ir(c, kForaDoPosto);
    steps(2);
    EXPECT_EQ(DataGame::Result, 0.0f);
}

TEST_F(FuelPumpTest, APedestrianLeavingChargesTheCarsMissingLitresThenTheCarIsMeasuredAgain) {
    pump->refillSpeed = 0.0f;
    GameObject& pedestre = walker("Pedestre", "Person", Vec3(2.0f, 0.5f, 1.5f));
    // The walker already stands inside the volume; these steps give its events time to arrive.
    steps(3);
    EXPECT_EQ(DataGame::Result, 0.0f) << "a collider of no vehicle starts nothing";
    pedestre.transform().setPosition(Vec3(0.0f, 0.5f, 30.0f));
    steps(2);
    EXPECT_EQ(DataGame::Result, 0.0f) << "and its leaving charges nothing: nothing measured";

    CarController& c = carro(50.0f);
    ir(c, kNaBomba);
    steps(6);
    // Made after the car, so in a step its events come after the car's.
    GameObject& outro = walker("Pedestre2", "Person", Vec3(1.5f, 0.5f, 1.5f));
    steps(3);
    // Drops what the car has paid so far, so that the single step below is measured by itself.
    DataGame::Result = 0.0f;
    outro.transform().setPosition(Vec3(0.0f, 0.5f, 30.0f));
    steps(1);
    // One step: the car's stay charges by time, then the pedestrian's exit the 20 missing litres.
    EXPECT_NEAR(DataGame::Result, -0.2f - 100.0f, 1e-3f);
    // The exit clears the measure although the car is still inside; its next stay fills it in
    // again.
    EXPECT_EQ(pump->capacidade, 0.0f);
    EXPECT_EQ(pump->targetVehicle.tryGet(), &c) << "a pedestrian does not take the car away";
    steps(1);
    EXPECT_NEAR(pump->capacidade, 20.0f, 1e-4f) << "measured again at the car's next stay";
}

TEST_F(FuelPumpTest, TheButtonsOnlySwapWithEachOther) {
    CarController& c = carro(40.0f);
    frames();
    press(*encher);
    EXPECT_FALSE(encher->gameObject().activeSelf());
    EXPECT_TRUE(parar->gameObject().activeSelf());
    press(*parar);
    EXPECT_TRUE(encher->gameObject().activeSelf());
    EXPECT_FALSE(parar->gameObject().activeSelf());
    // The car is parked outside the volume, and pressing the buttons changes neither its fuel nor
    // the balance.
    EXPECT_EQ(c.fuelAmount, 40.0f);
    EXPECT_EQ(DataGame::Result, 0.0f);
}

}  // namespace
}  // namespace av::test

#include "VehicleFixture.hpp"

#include "garage/SelectionCar.hpp"
#include "platform/vehicle/WorkVehicle.hpp"

namespace av::test {
namespace {

// A stored choice and the index of the car that must then be in play. With three cars the valid
// choices are 0 to 2, so both -1 and 7 fall back to car 0.
struct ChoiceCase {
    const char* name;
    int carroatual;
    int shown;
};

class CarChoice : public DrivingTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CarChoice, OnlyTheChosenCarWithItsCamerasAndControlsIsInPlay) {
    SelectionCar::carroatual = GetParam().carroatual;
    load(3);
    for (int i = 0; i < 3; ++i) {
        GameObject& c = object(*engine, "Carro" + std::to_string(i));
        const bool shown = i == GetParam().shown;
        EXPECT_EQ(c.activeSelf(), shown) << "car " << i;
        // Cameras and controls are children of their car, so hiding the car has to take them out
        // of play as well. Otherwise several cameras or button sets would be live together.
        EXPECT_EQ(c.findChild("CamerasVeiculo")->activeInHierarchy(), shown);
        EXPECT_EQ(c.findChild("CanvasVeiculo")->activeInHierarchy(), shown);
    }
    EXPECT_EQ(&car().gameObject(), &object(*engine, "Carro" + std::to_string(GetParam().shown)));
    // A hidden car that woke would add its own body and raise the count above 2.
    EXPECT_EQ(physics().bodyCount(), 2u) << "the ground and the one car: hidden cars never wake";
    EXPECT_TRUE(car().wheel(0)->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Choices, CarChoice,
                         ::testing::Values(ChoiceCase{"NoneChosenYet", -1, 0}, ChoiceCase{"First", 0, 0},
                                           ChoiceCase{"Third", 2, 2}, ChoiceCase{"PastTheLastCar", 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivingTest, ARunStartedInTheDrivingSceneTakesTheShownCarAsTheCarInUse) {
    SelectionCar::carroatual = -1;
    load(3);
    // The fallback is also written back: -1 becomes 0, so code that reads the index finds the car
    // actually shown.
    EXPECT_EQ(SelectionCar::carroatual, 0);
    EXPECT_TRUE(object(*engine, "Carro0").activeSelf());
}

TEST_F(DrivingTest, ChangingTheChosenCarSwapsTheCarInPlay) {
    SelectionCar::carroatual = 1;
    load(3);
    ASSERT_TRUE(object(*engine, "Carro1").activeSelf());
    SelectionCar::carroatual = 2;
    frames(*engine, 1);
    EXPECT_FALSE(object(*engine, "Carro1").activeSelf());
    EXPECT_TRUE(object(*engine, "Carro2").activeSelf());
    // Carro2 was inactive until the swap, so it needs time to come to rest on its wheels before
    // they are checked.
    seconds(2.0f);
    EXPECT_TRUE(car().wheel(3)->isGrounded()) << "the new car wakes and settles";
    EXPECT_EQ(&car().gameObject(), &object(*engine, "Carro2"));
}

}  // namespace
}  // namespace av::test

namespace av::test {
namespace {

// Starts with a comma because the text is appended to the fixture's list of objects. The trailer's
// offset puts it 4 m behind the car, and "movesCar" false makes it follow without ever pushing.
const char* kStandIns = R"(,
  {"id": "jogador", "name": "JogadorAtual", "components": [{"type": "CarStandIn"}]},
  {"id": "reboque", "name": "CarretinhaTrabalho", "components": [{"type": "CarStandIn", "offset": [0, 0, -4], "movesCar": false}]})";

TEST_F(DrivingTest, StandInFollowsTheCarInUseAndMovingItMovesTheCar) {
    SelectionCar::carroatual = 1;
    load(2, kStandIns);
    GameObject& standIn = object(*engine, "JogadorAtual");
    GameObject& trailer = object(*engine, "CarretinhaTrabalho");
    // The slight steering turns the car away from +Z. The trailer's offset must turn with it, and
    // on a straight run an offset wrongly kept in world axes would pass unnoticed.
    car().hold(1.0f, 0.3f);
    seconds(2.0f);
    EXPECT_NEAR(glm::length(standIn.transform().position() - position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(trailer.transform().position() - (position() - car().transform().forward() * 4.0f)), 0.0f, 1e-3f);
    car().release();

    // A job puts "the player's car" at the pick-up spot, turned to face east.
    standIn.transform().setPosition({50.0f, 0.0f, 50.0f});
    // A turn of 90 degrees about the vertical axis takes +Z to +X, which is why forward().x is
    // expected to be 1 below.
    standIn.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    frames(*engine, 1);
    EXPECT_NEAR(glm::length(position() - Vec3(50.0f, 0.0f, 50.0f)), 0.0f, 0.01f);
    EXPECT_NEAR(car().transform().forward().x, 1.0f, 1e-3f);
    EXPECT_LT(std::abs(car().speedKmh()), 0.5f) << "put down at rest";
    EXPECT_EQ(&car().gameObject(), &object(*engine, "Carro1"));

    // Moving the trailer does not drag the car.
    trailer.transform().setPosition({-50.0f, 0.0f, 0.0f});
    frames(*engine, 1);
    EXPECT_NEAR(position().x, 50.0f, 0.05f);
}

TEST_F(DrivingTest, StandInGoesOverToANewlyChosenCar) {
    SelectionCar::carroatual = 0;
    load(3, kStandIns);
    SelectionCar::carroatual = 2;
    frames(*engine, 2);
    EXPECT_NEAR(object(*engine, "JogadorAtual").transform().position().x, 12.0f, 0.05f);
    EXPECT_NEAR(object(*engine, "Carro0").transform().position().x, 0.0f, 0.05f) << "the old car was not dragged along";
}

}  // namespace
}  // namespace av::test

namespace av::test {
namespace {

// The shipped freight truck, hidden, and the job's switch that puts the player in it.
const char* kTruck = R"(,
  {"id": "jogador", "name": "JogadorAtual", "components": [{"type": "CarStandIn"}]},
  {"id": "caminhao", "prefab": "CaminhaoCidade", "name": "CaminhaoFrete", "active": false, "transform": {"position": [0, 0, 60]}},
  {"id": "frete", "name": "Frete", "components": [{"type": "WorkVehicle", "vehicle": "@caminhao"}]})";

// Follows one truck job from start to end: take it, drive on, give it back, then give it back
// again from a truck lying on its side. After each swap a frame runs before positions are
// compared.
TEST_F(DrivingTest, ATruckTakesTheCarsPlaceAndGivesItBackWhereItStops) {
    SelectionCar::carroatual = 1;
    load(2, kTruck);
    auto& job = *object(*engine, "Frete").getComponent<WorkVehicle>();
    GameObject& carObject = object(*engine, "Carro1");
    GameObject& truck = object(*engine, "CaminhaoFrete");
    car().hold(1.0f, 0.0f);
    seconds(1.0f);
    car().release();
    // Read right after release(), while the car is still rolling. The truck must appear at this
    // spot at rest, without inheriting the speed.
    const Vec3 where = position();

    job.Take();
    frames(*engine, 1);
    ASSERT_EQ(&car().gameObject(), &truck);
    EXPECT_FALSE(carObject.activeSelf());
    EXPECT_TRUE(truck.findChild("CamerasCaminhao")->activeInHierarchy());
    EXPECT_NEAR(glm::length(position() - where), 0.0f, 0.1f) << "the truck comes where the car stood";
    EXPECT_LT(std::abs(car().speedKmh()), 0.5f);
    // The hidden car's component can still be read, so the two masses are compared directly.
    EXPECT_GT(car().body()->mass, 3.0f * carObject.getComponent<Rigidbody>()->mass) << "the catalogue's heavy truck";
    job.Take();
    EXPECT_EQ(&car().gameObject(), &truck) << "taking it again changes nothing";

    // Driven on, the stand-in (the GPS's and the jobs' "player") follows the truck.
    car().hold(1.0f, 0.2f);
    seconds(3.0f);
    car().release();
    seconds(1.0f);
    EXPECT_GT(glm::length(position() - where), 5.0f);
    EXPECT_NEAR(glm::length(object(*engine, "JogadorAtual").transform().position() - position()), 0.0f, 1e-3f);
    // Kept before the swap, since car() refers to another vehicle afterwards.
    const Vec3 stop = position();

    job.GiveBack();
    frames(*engine, 1);
    EXPECT_FALSE(truck.activeSelf());
    ASSERT_EQ(&car().gameObject(), &carObject);
    EXPECT_NEAR(glm::length(position() - stop), 0.0f, 0.1f) << "the car is back where the truck stopped";
    seconds(1.0f);
    EXPECT_TRUE(car().wheel(0)->isGrounded());
    EXPECT_LT(std::abs(car().speedKmh()), 1.0f) << "put down at rest";
    job.GiveBack();
    EXPECT_TRUE(carObject.activeSelf()) << "giving back twice changes nothing";

    // A truck left on its side hands the car over upright, heading the way the truck did.
    job.Take();
    frames(*engine, 1);
    // Lifted 1 m, turned 90 degrees to face +X and rolled 85 degrees. The car must keep the turn
    // and drop the roll, which the last two checks test separately.
    car().body()->moveTo(position() + Vec3(0.0f, 1.0f, 0.0f), eulerToQuat(Vec3(0.0f, 90.0f, 85.0f)));
    // A single frame, so the truck has no time to fall back onto its wheels before it is given
    // back.
    frames(*engine, 1);
    job.GiveBack();
    frames(*engine, 1);
    EXPECT_GT(car().transform().up().y, 0.99f);
    EXPECT_GT(car().transform().forward().x, 0.99f);
}

}  // namespace
}  // namespace av::test

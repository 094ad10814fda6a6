#include "VehicleFixture.hpp"

#include "garage/SelectionCar.hpp"

namespace av::test {
namespace {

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
        EXPECT_EQ(c.findChild("CamerasVeiculo")->activeInHierarchy(), shown);
        EXPECT_EQ(c.findChild("CanvasVeiculo")->activeInHierarchy(), shown);
    }
    EXPECT_EQ(&car().gameObject(), &object(*engine, "Carro" + std::to_string(GetParam().shown)));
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
    seconds(2.0f);
    EXPECT_TRUE(car().wheel(3)->isGrounded()) << "the new car wakes and settles";
    EXPECT_EQ(&car().gameObject(), &object(*engine, "Carro2"));
}

}  // namespace
}  // namespace av::test

namespace av::test {
namespace {

const char* kStandIns = R"(,
  {"id": "jogador", "name": "JogadorAtual", "components": [{"type": "CarStandIn"}]},
  {"id": "reboque", "name": "CarretinhaTrabalho", "components": [{"type": "CarStandIn", "offset": [0, 0, -4], "movesCar": false}]})";

TEST_F(DrivingTest, StandInFollowsTheCarInUseAndMovingItMovesTheCar) {
    SelectionCar::carroatual = 1;
    load(2, kStandIns);
    GameObject& standIn = object(*engine, "JogadorAtual");
    GameObject& trailer = object(*engine, "CarretinhaTrabalho");
    car().hold(1.0f, 0.3f);
    seconds(2.0f);
    EXPECT_NEAR(glm::length(standIn.transform().position() - position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(trailer.transform().position() - (position() - car().transform().forward() * 4.0f)), 0.0f, 1e-3f);
    car().release();

    // A job puts "the player's car" at the pick-up spot, turned to face east.
    standIn.transform().setPosition({50.0f, 0.0f, 50.0f});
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

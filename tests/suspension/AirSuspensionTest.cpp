// The air suspension on a car standing on the real physics world: each press moves both
// wheels of one axle by 0.05, and the chassis settles on the new springs.
#include "customisation/suspensaoar.hpp"
#include "jobs/TownPhysics.hpp"

namespace av::test {
namespace {

// Wires four buttons to a suspensaoar component and compares the wheels' suspension distances, and
// the height of the chassis, before and after presses. The component is given the buttons but not
// the car, so it has to find the wheels in the world itself; the tests with a missing wheel and
// with a second car rest on that. Expected values are worked out from readings taken in the same
// test, not from fixed distances.
class AirSuspensionTest : public TownTest {
protected:
    AirSuspensionTest() {
        ground();
        carro = &car("Carro", Vec3(0.0f, 1.0f, 0.0f));
        susp = &make("Suspensao").addComponent<suspensaoar>();
        frenteCima = &button("FrenteCima");
        frenteBaixo = &button("FrenteBaixo");
        trasCima = &button("TrasCima");
        trasBaixo = &button("TrasBaixo");
        susp->frentecima = frenteCima;
        susp->frentebaixo = frenteBaixo;
        susp->trascima = trasCima;
        susp->trasbaixo = trasBaixo;
    }
    float distancia(const char* roda) { return wheel(*carro, roda).suspensionDistance; }
    // Height above the ground of a point of the chassis, in the car's own frame.
    float altura(Vec3 local) { return carro->transform().transformPoint(local).y; }

    GameObject* carro;
    suspensaoar* susp;
    Button *frenteCima, *frenteBaixo, *trasCima, *trasBaixo;
};

TEST_F(AirSuspensionTest, ThreeUpsAndOneDownRaiseTheFrontTwoSteps) {
    steps(150);  // settle
    const float fr = distancia("FRRodaFisica"), fl = distancia("FLRodaFisica");
    const float br = distancia("BRRodaFisica"), bl = distancia("BLRodaFisica");
    // Points 1.4 ahead of and behind the car's origin, so that a lift of one end can be told from
    // a lift of the whole car.
    const float frente = altura(Vec3(0.0f, 0.0f, 1.4f)), tras = altura(Vec3(0.0f, 0.0f, -1.4f));

    for (Button* b : {frenteCima, frenteCima, frenteCima, frenteBaixo}) press(*b);
    // Three ups and one down: 0.15 - 0.05 = 0.10.
    EXPECT_NEAR(distancia("FRRodaFisica"), fr + 0.10f, 1e-6f);
    EXPECT_NEAR(distancia("FLRodaFisica"), fl + 0.10f, 1e-6f);
    EXPECT_EQ(distancia("BRRodaFisica"), br);
    EXPECT_EQ(distancia("BLRodaFisica"), bl);

    // The distances change with the press, but the body needs simulation steps to rise on them.
    steps(150);
    EXPECT_GT(altura(Vec3(0.0f, 0.0f, 1.4f)), frente + 0.05f) << "the front stands on longer springs";
    EXPECT_LT(std::abs(altura(Vec3(0.0f, 0.0f, -1.4f)) - tras), 0.05f) << "the rear stays about where it was";
    EXPECT_EQ(failures(), 0u);
}

TEST_F(AirSuspensionTest, LoweringTheRearHasNoFloor) {
    frames();
    const float inicio = distancia("BRRodaFisica");
    // Enough presses to pass zero from any positive start: from 0.22 the division gives 4, so 7
    // presses end at -0.13.
    const int presses = static_cast<int>(inicio / suspensaoar::kPasso) + 3;
    for (int i = 0; i < presses; ++i) press(*trasBaixo);
    EXPECT_NEAR(distancia("BRRodaFisica"), inicio - presses * 0.05f, 1e-5f);
    EXPECT_NEAR(distancia("BLRodaFisica"), inicio - presses * 0.05f, 1e-5f);
    EXPECT_LT(distancia("BLRodaFisica"), 0.0f);
}

TEST_F(AirSuspensionTest, AMissingWheelStopsOnlyItsAxle) {
    world().destroy(*carro->findChild("FLRodaFisica"));
    frames();
    const float fr = distancia("FRRodaFisica"), br = distancia("BRRodaFisica");
    press(*frenteCima);
    press(*trasCima);
    // The right wheel has already moved when the missing left one ends the press.
    EXPECT_NEAR(distancia("FRRodaFisica"), fr + 0.05f, 1e-6f) << "the right wheel comes first";
    EXPECT_NEAR(distancia("BRRodaFisica"), br + 0.05f, 1e-6f);
    EXPECT_NEAR(distancia("BLRodaFisica"), br + 0.05f, 1e-6f);
    EXPECT_EQ(failures(), 1u);
}

TEST_F(AirSuspensionTest, TheActiveCarsWheelsAreTheOnesFound) {
    GameObject& outro = car("OutroCarro", Vec3(10.0f, 1.0f, 0.0f));
    carro->setActive(false);
    frames();
    // Read from the first car but used for the second, which works because both are built alike.
    const float antes = wheel(*carro, "FRRodaFisica").suspensionDistance;
    press(*frenteCima);
    EXPECT_NEAR(wheel(outro, "FRRodaFisica").suspensionDistance, antes + 0.05f, 1e-6f);
    EXPECT_EQ(wheel(*carro, "FRRodaFisica").suspensionDistance, antes);
}

}  // namespace
}  // namespace av::test

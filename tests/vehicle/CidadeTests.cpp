// The shipped town scene, headless, with the real physics world: the chosen car, the five
// delivery jobs driven by the autopilot, the fuel pump, the air suspension and the walker.
#include "VehicleFixture.hpp"

#include <sstream>

#include "garage/SelectionCar.hpp"
#include "jobs/Trabalho.hpp"
#include "navigation/GPS.hpp"
#include "navigation/PointEdit.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshShape.hpp"
#include "platform/vehicle/CarBody.hpp"
#include "platform/vehicle/CarCatalogue.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

class Cidade : public EngineTest {
protected:
    std::unique_ptr<Engine> engine = makeEngine(shippedScenes());
    std::ostringstream output;

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine->scenes().loadNow("Cidade"));
    }
    bool play(const std::string& text) {
        PlayScript script(*engine, output);
        std::string error;
        if (!script.parse(text, "cidade.play", error)) return output << error << '\n', false;
        return script.run();
    }
    GameObject& named(const std::string& name) { return object(*engine, name); }
    CarController& car() { return *CarInUse::current(*engine); }
    float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }
};

TEST_F(Cidade, ChosenCarComesIntoPlayAndSettlesWithoutAFailure) {
    SelectionCar::carroatual = 3;
    ASSERT_TRUE(engine->scenes().loadNow("Cidade"));
    frames(*engine, 180);
    // The one town car, built as car 4 of the catalogue: its body, paint and handling.
    EXPECT_EQ(&car().gameObject(), &named("Veiculo0"));
    const CarDescription& d = *CarCatalogue::of(*engine).car(3);
    const CarBodyType& type = *CarCatalogue::of(*engine).bodyType(d.bodyType);
    EXPECT_EQ(named("Lataria").getComponent<MeshShape>()->size, type.body);
    EXPECT_EQ(named("Lataria").getComponent<BoxCollider>()->size, type.body);
    EXPECT_EQ(car().gameObject().getComponent<Rigidbody>()->mass, d.mass);
    EXPECT_EQ(car().maxMotorTorque, d.torque);
    EXPECT_EQ(car().gameObject().getComponent<CarBody>()->pintura->color(), d.colour);
    ASSERT_TRUE(play("print car\n")) << output.str();
    EXPECT_EQ(output.str(), "car 4 body picape wheels 0 box 0 finish 0 metallic 0.30 shine 0.90 ride 0.25 trailer off\n");
    for (int w = 0; w < 4; ++w) EXPECT_TRUE(car().wheel(w)->isGrounded());
    EXPECT_NEAR(car().transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(car().speedKmh(), 0.0f, 0.1f);
    EXPECT_EQ(engine->failures().distinctFailures(), 0u) << "every component of the town runs clean";
    // The stand-in is where the car is, so the GPS icon and the jobs see the car in use.
    EXPECT_NEAR(glm::length(named("JogadorAtual").transform().position() - car().transform().position()), 0.0f, 1e-3f);
}

TEST_F(Cidade, GpsGraphIsStoredFromItsWaypoints) {
    GameObject& gpsObject = named("GPS");
    EXPECT_TRUE(checkWaypoints(gpsObject).empty());
    EXPECT_EQ(gpsObject.getComponent<GPS>()->points, pointsFromWaypoints(gpsObject)) << "bake the scene: avenida --bake-gps Cidade";
    EXPECT_GE(gpsObject.childCount(), 25u);
}

class EveryJob : public Cidade, public ::testing::WithParamInterface<int> {};

// Draw, accept, load, drive the GPS route to the delivery spot and finish: each job pays its
// freight value, and the money display stores the balance.
TEST_P(EveryJob, IsDrivenToItsDeliverySpotAndPays) {
    const int job = GetParam();
    std::ostringstream script;
    script << "frames 3\n"
              "press Trabalho.buscartrabalho\n"
              "set Trabalho.trabalhoatual " << job << "\n"
              "press Trabalho.trabalhar\n"
              "teleport JogadorAtual CuboEngatar\nframes 3\npress Trabalho.levardestino\n"
              "seconds 2.5\n"
              "gps expect on\n"
              "autopilot 300\n"
              "gps expect off\n"
              "press Trabalho.finalizarfrete\n"
              "frames 2\n";
    ASSERT_TRUE(play(script.str())) << output.str();
    Trabalho* trabalho = engine->world().findFirstComponent<Trabalho>();
    ASSERT_NE(trabalho, nullptr);
    const float value = static_cast<float>(trabalho->valoresfretes.at(job));
    EXPECT_EQ(DataGame::Result, value);
    EXPECT_EQ(engine->store().getFloat("Dinheiro"), value);
    EXPECT_LT(flatDistance(car().transform().position(), trabalho->localentregarcarga.at(job)->position()), 25.0f);
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
}

INSTANTIATE_TEST_SUITE_P(Jobs, EveryJob, ::testing::Range(0, 5));

// Two presses of "Finalizar entrega" gathered in one frame (two fingers, a click and the pad's
// A): the first pays and closes the delivery panel, so the second finds its button gone.
TEST_F(Cidade, TheFinishPressedTwiceInOneFramePaysOnce) {
    ASSERT_TRUE(play("frames 3\npress Trabalho.buscartrabalho\nset Trabalho.trabalhoatual 0\n"
                     "press Trabalho.trabalhar\nteleport JogadorAtual CuboEngatar\nframes 3\npress Trabalho.levardestino\nseconds 2.5\nautopilot 300\nframes 2\n"))
        << output.str();
    ASSERT_TRUE(named("PainelEntrega").activeInHierarchy()) << "arrived: the delivery panel is open";
    Button& finish = *named("BotaoFinalizar").getComponent<Button>();
    const float before = DataGame::Result;
    engine->queuePress(finish);
    engine->queuePress(finish);
    frames(*engine, 1);
    const float value = static_cast<float>(engine->world().findFirstComponent<Trabalho>()->valoresfretes.at(0));
    EXPECT_EQ(DataGame::Result - before, value);
    frames(*engine, 3);
    EXPECT_EQ(DataGame::Result - before, value);
}

TEST_F(Cidade, PumpRefuelsWhileTheCarStaysAndChargesForTimeAndMissingLitres) {
    ASSERT_TRUE(play("frames 3\nfuel 50\nteleport Veiculo0 -14 0 -48\nseconds 10\n")) << output.str();
    // Ten seconds are 500 physics steps; the first is the enter, the other 499 are stays.
    const float stays = 499 * 0.02f;
    EXPECT_NEAR(car().fuelAmount, 50.0f + stays, 0.01f);
    EXPECT_NEAR(DataGame::Result, -10.0f * stays, 0.05f) << "10 a second while at most 61 litres";
    const float before = DataGame::Result;
    ASSERT_TRUE(play("teleport Veiculo0 3 0 -100\nframes 3\n")) << output.str();
    EXPECT_NEAR(DataGame::Result - before, -5.0f * (70.0f - (50.0f + stays)), 0.05f) << "5 a missing litre on leaving";
    EXPECT_NEAR(car().fuelAmount, 50.0f + stays, 0.01f);
}

TEST_F(Cidade, AirSuspensionBoughtRaisesTheFrontByTwoSteps) {
    // Bought at the workshop's hitch point, where its panel opens; the button shows from the next visit on.
    ASSERT_TRUE(play("frames 3\nteleport Veiculo0 8 0 22\nframes 3\npress comprarsuspensao.comprarsusp\n"
                     "scene Cidade\nseconds 3\n"))
        << output.str();
    const float rest = car().wheel(0)->suspensionDistance;
    const float frontBefore = named("FRRodaFisica").transform().position().y;
    const float height = car().transform().position().y;
    ASSERT_TRUE(play("press name BotaoSuspensao\n"
                     "press suspensaoar.frentcima\npress suspensaoar.frentcima\npress suspensaoar.frentcima\n"
                     "press suspensaoar.frentbaixo\nseconds 4\n"))
        << output.str();
    EXPECT_NEAR(car().wheel(0)->suspensionDistance, rest + 0.10f, 1e-5f);
    EXPECT_NEAR(car().wheel(1)->suspensionDistance, rest + 0.10f, 1e-5f);
    EXPECT_FLOAT_EQ(car().wheel(2)->suspensionDistance, rest);
    EXPECT_NEAR(named("FRRodaFisica").transform().position().y - frontBefore, 0.10f, 0.01f) << "the front stands higher";
    EXPECT_NEAR(car().transform().position().y - height, 0.05f, 0.01f);
    EXPECT_GT(car().transform().forward().y, 0.03f) << "nose up";
}

TEST_F(Cidade, WalkerReachesSigaAroundTheKiosk) {
    GameObject& walker = named("Pessoa");
    const GameObject& siga = named("Siga");
    const GameObject& kiosk = named("Quiosque");
    const Vec3 k = kiosk.transform().position();
    for (int i = 0; i < 60 * 30; ++i) {
        engine->frame(kFrame);
        const Vec3 p = walker.transform().position();
        ASSERT_FALSE(std::abs(p.x - k.x) < 3.1f && std::abs(p.z - k.z) < 7.1f) << "walked into the kiosk at frame " << i;
    }
    const auto* agent = walker.getComponent<NavMeshAgent>();
    EXPECT_LT(flatDistance(walker.transform().position(), siga.transform().position()), agent->stoppingDistance + 0.3f);
}

}  // namespace
}  // namespace av::test

namespace av::test {
namespace {

// The same job through the game's own command line, as a bug report would replay it.
TEST(CidadeBinary, JobScriptPlaysToPaymentAndTheSameRunTwice) {
    std::string outputs[2];
    for (std::string& out : outputs) {
        TempFolder data("avenida-cidade");
        const RunResult r = runBinary({"--headless", "--scene", "Cidade", "--data-dir", data.path().string(), "--seed", "7",
                                       "--play", (sourceDir() / "tests" / "vehicle" / "trabalho.play").string()});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        out = r.out;
    }
    EXPECT_EQ(outputs[0], outputs[1]) << "same script, same seed, same run";
    // The balance shown is the one stored.
    const auto value = [&](const std::string& key) {
        const auto at = outputs[0].find(key + " = ");
        return at == std::string::npos ? std::string("?") : outputs[0].substr(at + key.size() + 3, outputs[0].find('\n', at) - at - key.size() - 3);
    };
    EXPECT_EQ(value("DataGame.Result"), value("store \"Dinheiro\"")) << outputs[0];
}

}  // namespace
}  // namespace av::test

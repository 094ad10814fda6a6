// The shipped town scene, headless, with the real physics world: the chosen car, the five
// delivery jobs driven by the autopilot, the fuel pump, the air suspension and the walker.
#include "VehicleFixture.hpp"

#include <sstream>

#include "garage/SelectionCar.hpp"
#include "jobs/Trabalho.hpp"
#include "navigation/GPS.hpp"
#include "navigation/MapAids.hpp"
#include "navigation/PointEdit.hpp"
#include "platform/navmesh/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "garage/CarBody.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/vehicle/FollowCamera.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"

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
        PlayScript script(*engine, output, gameCommands());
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

GameObject* below(GameObject& root, const std::string& name) {
    for (GameObject* c : root.children()) {
        if (c->name() == name) return c;
        if (GameObject* found = below(*c, name)) return found;
    }
    return nullptr;
}

// Every figure of the player wears what the clothes shop stored: the shirt's and the shorts'
// textures and the glasses, in town (the driver of the car and of the freight truck, the player
// walking in the park with the companion) and in the test drive.
TEST_F(Cidade, EveryFigureOfThePlayerWearsTheStoredClothes) {
    struct Figure {
        const char* scene;
        const char* root;  // the object the figure is under
    } figures[] = {{"Cidade", "Veiculo0"}, {"Cidade", "CaminhaoFrete"}, {"Cidade", "Siga"}, {"Controles", "Carro"}};
    engine->store().setInt("camisaperson", 2);
    engine->store().setInt("shortperson", 1);
    engine->store().setInt("oculosperson", 1);
    for (const Figure& f : figures) {
        SCOPED_TRACE(std::string(f.scene) + " " + f.root);
        ASSERT_TRUE(engine->scenes().loadNow(f.scene));
        frames(*engine, 2);
        GameObject& root = named(f.root);
        root.setActive(true);
        frames(*engine, 1);
        for (const auto& [part, texture] : {std::pair{"CamisaMotorista", "CamisaXadrez"}, std::pair{"ShortMotorista", "ShortListrado"}}) {
            GameObject* o = below(root, part);
            ASSERT_NE(o, nullptr) << part;
            Material* m = o->getComponent<Renderer>()->drawnMaterial();
            ASSERT_NE(m, nullptr);
            ASSERT_NE(m->mainTexture(), nullptr);
            EXPECT_EQ(m->mainTexture()->name(), texture) << part;
        }
        ASSERT_NE(below(root, "OculosMotorista"), nullptr);
        EXPECT_TRUE(below(root, "OculosMotorista")->activeInHierarchy());
        const GameObject* beard = below(root, "BarbaMotorista");
        EXPECT_TRUE(!beard || !beard->activeInHierarchy()) << "no beard was stored";
    }
}

TEST_F(Cidade, GpsGraphIsStoredFromItsWaypoints) {
    GameObject& gpsObject = named("GPS");
    EXPECT_TRUE(checkWaypoints(gpsObject).empty());
    EXPECT_EQ(gpsObject.getComponent<GPS>()->points, pointsFromWaypoints(gpsObject)) << "bake the scene: avenida --bake-gps Cidade";
    EXPECT_GE(gpsObject.childCount(), 25u);
}

// Far from (0, 0, 0) the whole town moves back under the car: every object the scene file
// places is on the floating origin's list, and the GPS, its map icon and its graph move along.
TEST_F(Cidade, PastTheThresholdTheWholeTownShiftsUnderTheCar) {
    SelectionCar::carroatual = 0;
    ASSERT_TRUE(engine->scenes().loadNow("Cidade"));
    FloatingOrigin* origin = named("JogadorAtual").getComponent<FloatingOrigin>();
    ASSERT_NE(origin, nullptr);
    for (const auto& o : engine->world().objects()) {
        if (o->parent()) continue;
        const bool listed = std::any_of(origin->objects.begin(), origin->objects.end(),
                                        [&](const Ref<Transform>& t) { return &t->gameObject() == o.get(); });
        EXPECT_TRUE(listed) << o->name() << " is not shifted with the town";
    }
    frames(*engine, 30);
    const Vec3 office = named("CuboEmpregos").transform().position();
    const Vec3 far(144.0f + 3.0f, 0.0f, 140.0f);
    ASSERT_GT(glm::length(far), origin->threshold);
    car().getComponent<Rigidbody>()->moveTo(far, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    frames(*engine, 30);
    const Vec3 at = car().transform().position();
    EXPECT_LT(flatDistance(at, Vec3(0.0f)), 5.0f) << "the car is back near the origin";
    EXPECT_NEAR(at.y, 0.0f, 0.1f) << "heights do not move";
    const Vec3 moved = named("CuboEmpregos").transform().position() - office;
    EXPECT_NEAR(flatDistance(moved, -far), 0.0f, 5.0f) << "the town moved the other way";
    GameObject& gpsObject = named("GPS");
    EXPECT_EQ(gpsObject.getComponent<GPS>()->points, pointsFromWaypoints(gpsObject)) << "graph and waypoints moved together";
    const Vec3 icon = named("IconeJogador").transform().position();
    EXPECT_LT(flatDistance(icon, at), 0.5f) << "the map icon is on the car";
    for (int w = 0; w < 4; ++w) EXPECT_TRUE(car().wheel(w)->isGrounded());
    EXPECT_EQ(engine->failures().distinctFailures(), 0u);
}

// The town has no edge to fall off: driven north past the outer street, each car meets the
// wall and stays on the ground.
TEST_F(Cidade, DrivingOffTheNorthEdgeMeetsAWallNotAFall) {
    SelectionCar::carroatual = 0;
    ASSERT_TRUE(engine->scenes().loadNow("Cidade"));
    frames(*engine, 30);
    car().getComponent<Rigidbody>()->moveTo(Vec3(3.0f, 0.0f, 140.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    frames(*engine, 30);
    car().hold(1.0f, 0.0f);
    frames(*engine, 8 * 60);
    car().release();
    EXPECT_GT(car().transform().position().y, -0.5f) << "still on the ground";
    EXPECT_LT(car().transform().position().z, 180.0f) << "inside the town";
}

// On its roof off the road, "Desvirar" (in the tow menu) puts the car back on its wheels on the
// nearest street, heading along it, and says so.
TEST_F(Cidade, DesvirarPutsACarOnItsRoofBackOnTheNearestStreet) {
    SelectionCar::carroatual = 0;
    ASSERT_TRUE(engine->scenes().loadNow("Cidade"));
    frames(*engine, 30);
    const Quat roof = angleAxis(180.0f, Vec3(0.0f, 0.0f, 1.0f)) * angleAxis(30.0f, Vec3(0.0f, 1.0f, 0.0f));
    car().getComponent<Rigidbody>()->moveTo(Vec3(30.0f, 1.0f, 100.0f), roof);
    frames(*engine, 120);
    ASSERT_LT((car().transform().rotation() * Vec3(0.0f, 1.0f, 0.0f)).y, -0.5f) << "on its roof";
    ASSERT_TRUE(play("press name BotaoAbrirGuincho\npress desvirar.Desvirar\nseconds 2\n")) << output.str();
    const Vec3 at = car().transform().position();
    EXPECT_GT((car().transform().rotation() * Vec3(0.0f, 1.0f, 0.0f)).y, 0.95f) << "on its wheels";
    EXPECT_NEAR(at.y, 0.0f, 0.1f);
    // The nearest street from (30, 100) is the one along z = 72, or x = 0 / 72 further off.
    EXPECT_NEAR(at.z, 72.0f, 1.0f) << at.x << ", " << at.z;
    EXPECT_NEAR(car().speedKmh(), 0.0f, 1.0f);
    EXPECT_EQ(logLinesWith(*engine, "Aviso: Carro de volta à rua").size(), 1u);
}

// The chase camera keeps the car in view: reversing does not run the car into it, a wall
// behind the car pulls it in on the near side, and the player's distance setting still counts.
TEST_F(Cidade, TheChaseCameraKeepsItsDistanceAndStandsInFrontOfAWall) {
    SelectionCar::carroatual = 0;
    ASSERT_TRUE(engine->scenes().loadNow("Cidade"));
    frames(*engine, 60);
    const Transform& rig = named("Veiculo0").findChild("CamerasVeiculo")->findChild("Camera1")->transform();
    const auto gap = [&] { return flatDistance(rig.position(), car().transform().position()); };
    const float resting = gap();
    EXPECT_NEAR(resting, 7.0f, 0.5f);
    car().hold(-1.0f, 0.0f);
    float nearest = resting;
    for (int i = 0; i < 4 * 60; ++i) {
        frames(*engine, 1);
        nearest = std::min(nearest, gap());
    }
    car().release();
    EXPECT_LT(car().speedKmh(), -5.0f) << "it reversed";
    EXPECT_GT(nearest, 0.75f * resting) << "the reversing car never comes onto the camera";

    // Facing away from the north wall, 4 m from it: the rig's place (7 m back) is behind the wall.
    car().getComponent<Rigidbody>()->moveTo(Vec3(3.0f, 0.0f, 175.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f) * angleAxis(180.0f, kUp));
    frames(*engine, 90);
    EXPECT_LT(rig.position().z, 179.0f) << "in front of the wall, not inside or behind it";
    EXPECT_GT(rig.position().z, car().transform().position().z) << "still behind the car";

    car().getComponent<Rigidbody>()->moveTo(Vec3(3.0f, 0.0f, 60.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    rig.gameObject().getComponent<FollowCamera>()->distanceScale = 1.5f;
    frames(*engine, 120);
    EXPECT_NEAR(gap(), 1.5f * 7.0f, 0.8f) << "the camera distance setting";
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

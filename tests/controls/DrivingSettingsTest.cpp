// The shipped settings panel beside a car and its chase rig: its window opened from the
// scene's own button (janelasobreposta), and the steering sensitivity and camera distance
// (ajustesdirecao) kept in the store, with what they do to the car's steering and the rig.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "ControlsFixture.hpp"
#include "controls/ajustesdirecao.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/FollowCamera.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"
#include "support/PrintTo.hpp"
#include "support/QuietGame.hpp"

namespace av {
namespace {

const test::fs::path kPrefabs = test::fs::path(AVENIDA_SOURCE_DIR) / "scenes" / "prefabs";

constexpr const char* kSens = ajustesdirecao::kChaveSensibilidade;
constexpr const char* kDist = ajustesdirecao::kChaveDistancia;

// A car with its chase rig (6 m behind, 2 m up), a second car still hidden, and the panel.
const char* kObjects = R"(
  {"id": "carro", "name": "Carro", "components": [{"type": "CarController"}], "children": [
    {"id": "rig", "name": "CameraSeguir", "components": [{"type": "FollowCamera", "distance": 6, "height": 2, "damping": 0}]}]},
  {"id": "reserva", "name": "CarroReserva", "active": false, "components": [{"type": "CarController"}]},
  {"id": "config", "prefab": "PainelConfiguracoes", "name": "Configuracoes"})";

class DrivingSettings : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::ifstream in(kPrefabs / "PainelConfiguracoes.json");
        folder.write("prefabs/PainelConfiguracoes.json",
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        folder.write("Teste.json", test::sceneOf(kObjects));
    }

    // A headless engine on the test scenes whose store lives in the data folder.
    EngineOptions options() const {
        EngineOptions o = test::quietOptions();
        o.headless = true;
        o.sceneFolder = folder.path();
        o.dataDir = folder.path() / "dados";
        return o;
    }
    // The scene in a fresh engine whose store lives in the data folder, then its first frames.
    void open(const std::string& scene = "Teste") {
        engine.reset();
        engine = std::make_unique<Engine>(gameRegistry(), options());
        ASSERT_TRUE(engine->scenes().loadNow(scene));
        frames(3);
    }
    // A restart of the game: the store written out, the process's shared record gone.
    void restart() {
        engine.reset();
        resetSharedState();
        open();
    }
    // Written before the game starts, as a save from an earlier run.
    void storeBeforehand(float sens, float dist) {
        engine.reset();
        Engine writer(gameRegistry(), options());
        writer.store().setFloat(kSens, sens);
        writer.store().setFloat(kDist, dist);
    }

    Slider& sens() const { return component<Slider>("SliderSensibilidade"); }
    Slider& dist() const { return component<Slider>("SliderDistancia"); }
    CarController& car(const char* name = "Carro") const { return component<CarController>(name); }
    FollowCamera& rig() const { return component<FollowCamera>("CameraSeguir"); }
    Vec3 rigOffset() const { return object("CameraSeguir").transform().position() - object("Carro").transform().position(); }
};

TEST_F(DrivingSettings, MissingKeysMeanOneAndNothingIsWrittenUntilASliderMoves) {
    open();
    EXPECT_FLOAT_EQ(sens().value(), 1.0f);
    EXPECT_FLOAT_EQ(dist().value(), 1.0f);
    EXPECT_FLOAT_EQ(car().steeringSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(car("CarroReserva").steeringSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(rig().distanceScale, 1.0f);
    EXPECT_NEAR(rigOffset().z, -6.0f, 1e-4f);
    EXPECT_NEAR(rigOffset().y, 2.0f, 1e-4f);
    EXPECT_FALSE(engine->store().hasKey(kSens));
    EXPECT_FALSE(engine->store().hasKey(kDist));
    EXPECT_FALSE(object("JanelaConfiguracoes").activeSelf()) << "the window starts closed";
}

TEST_F(DrivingSettings, AMovedSliderIsStoredAndReachesEveryCarAndTheRigAtOnce) {
    open();
    sens().setValue(1.5f);
    dist().setValue(1.4f);
    EXPECT_FLOAT_EQ(engine->store().getFloat(kSens), 1.5f);
    EXPECT_FLOAT_EQ(engine->store().getFloat(kDist), 1.4f);
    EXPECT_FLOAT_EQ(car().steeringSensitivity, 1.5f);
    EXPECT_FLOAT_EQ(car("CarroReserva").steeringSensitivity, 1.5f) << "the hidden car has it for when it comes into play";
    EXPECT_FLOAT_EQ(rig().distanceScale, 1.4f);
    frames(1);
    // Distance and height both, so the rig looks down at the same angle.
    EXPECT_NEAR(rigOffset().z, -6.0f * 1.4f, 1e-4f);
    EXPECT_NEAR(rigOffset().y, 2.0f * 1.4f, 1e-4f);
}

TEST_F(DrivingSettings, TheValuesComeBackWithTheSceneAndAfterARestart) {
    open();
    sens().setValue(0.7f);
    dist().setValue(1.6f);
    engine->scenes().loadScene("Teste");
    frames(3);
    EXPECT_FLOAT_EQ(sens().value(), 0.7f);
    EXPECT_FLOAT_EQ(car().steeringSensitivity, 0.7f);
    EXPECT_FLOAT_EQ(rig().distanceScale, 1.6f);
    restart();
    EXPECT_FLOAT_EQ(sens().value(), 0.7f);
    EXPECT_FLOAT_EQ(dist().value(), 1.6f);
    EXPECT_FLOAT_EQ(car().steeringSensitivity, 0.7f);
    EXPECT_FLOAT_EQ(rig().distanceScale, 1.6f);
}

TEST_F(DrivingSettings, ADamagedSaveIsBroughtIntoTheSlidersRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float storedSens, storedDist, sens, dist;
    };
    for (const Case& c : {Case{9.0f, 0.1f, 2.0f, 0.6f}, Case{-3.0f, 40.0f, 0.5f, 1.6f}, Case{nan, nan, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.storedSens << " / " << c.storedDist);
        storeBeforehand(c.storedSens, c.storedDist);
        resetSharedState();
        open();
        EXPECT_FLOAT_EQ(sens().value(), c.sens);
        EXPECT_FLOAT_EQ(dist().value(), c.dist);
        EXPECT_FLOAT_EQ(car().steeringSensitivity, c.sens);
        EXPECT_FLOAT_EQ(rig().distanceScale, c.dist);
    }
}

TEST_F(DrivingSettings, BeforeTheSavedGameIsReadAMovedSliderWritesNothing) {
    // A scene without the DATA object: the saved game has not been read in this process.
    folder.write("SemDados.json", std::string(R"({"objects": [)") + kObjects + "]}");
    open("SemDados");
    ASSERT_FALSE(DataGame::registroCarregado);
    sens().setValue(1.8f);
    EXPECT_FALSE(engine->store().hasKey(kSens));
    EXPECT_FLOAT_EQ(car().steeringSensitivity, 1.8f) << "it still applies";
}

TEST_F(DrivingSettings, TheWindowOpensFromTheScenesButtonAndHidesWhatItCoversWhileOpen) {
    folder.write("Janela.json", test::sceneOf(R"(
      {"id": "abrir", "name": "BotaoConfiguracoes", "components": [
        {"type": "ObjectSwitch", "target": "@config/janela"},
        {"type": "Button", "onClick": [{"target": "@abrir#ObjectSwitch", "call": "Show"}]}]},
      {"id": "jogar", "name": "BotaoJogar", "components": [{"type": "Button"}]},
      {"id": "oculto", "name": "PainelJaOculto", "active": false},
      {"id": "config", "prefab": "PainelConfiguracoes",
       "overrides": {"painel#janelasobreposta": {"ocultar": ["@abrir", "@jogar", "@oculto"]}}})"));
    open("Janela");
    GameObject& janela = object("JanelaConfiguracoes");
    EXPECT_FALSE(janela.activeSelf());
    press("BotaoConfiguracoes");
    frames(1);
    EXPECT_TRUE(janela.activeSelf());
    EXPECT_FALSE(object("BotaoJogar").activeSelf());
    EXPECT_FALSE(object("BotaoConfiguracoes").activeSelf());
    // The volume keeps following its slider while the window is open: it runs on the root.
    component<Slider>("SliderVolume").setValue(0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(AudioSystem::of(*engine).masterVolume(), 0.3f);
    press("BotaoFecharConfiguracoes");
    frames(1);
    EXPECT_FALSE(janela.activeSelf());
    EXPECT_TRUE(object("BotaoJogar").activeSelf());
    EXPECT_TRUE(object("BotaoConfiguracoes").activeSelf());
    EXPECT_FALSE(object("PainelJaOculto").activeSelf()) << "hidden before the window opened, it stays hidden";
    // Escape (a phone's back button) closes it as well.
    press("BotaoConfiguracoes");
    frames(1);
    ASSERT_TRUE(janela.activeSelf());
    engine->input().tapKey("escape");
    frames(2);
    EXPECT_FALSE(janela.activeSelf());
    EXPECT_TRUE(object("BotaoJogar").activeSelf());
}

// What the car steers, at a sensitivity, from each kind of input.
struct SteeringCase {
    const char* name;
    float sensitivity;
    const char* input;  // "buttons", "key", "axis" or a play script
    float expected;
};
using test::PrintTo;  // table cases print by name

class Steering : public DrivingSettings, public testing::WithParamInterface<SteeringCase> {};

TEST_P(Steering, ScalesThePlayersInputButNotAScriptsHold) {
    const SteeringCase& c = GetParam();
    open();
    sens().setValue(c.sensitivity);
    const std::string input = c.input;
    if (input == "buttons") car().setControl(CarControl::Right, true);
    if (input == "key") engine->input().pressKey("d");
    if (input == "axis") engine->input().setAxis("Horizontal", 0.3f);
    if (input == "buttons" || input == "key" || input == "axis") {
        frames(3);
    } else {
        std::ostringstream out;
        PlayScript script(*engine, out, gameCommands());
        std::string error;
        ASSERT_TRUE(script.parse(input, "drive.play", error)) << error;
        EXPECT_TRUE(script.run()) << out.str();
    }
    EXPECT_NEAR(car().steering(), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Steering,
    testing::Values(SteeringCase{"ButtonsGentle", 0.5f, "buttons", 0.5f}, SteeringCase{"KeyGentle", 0.5f, "key", 0.5f},
                    SteeringCase{"KeyQuickStaysWithinFullLock", 2.0f, "key", 1.0f},
                    SteeringCase{"AxisQuick", 2.0f, "axis", 0.6f},
                    SteeringCase{"ScriptHoldGentle", 0.5f, "drive 0 0.8 0.2\n", 0.8f},
                    SteeringCase{"ScriptHoldQuick", 2.0f, "drive 0 -0.3 0.2\n", -0.3f}),
    [](const testing::TestParamInfo<SteeringCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace av

// Master volume, graphics quality and the dashboard speedometer.
#include <gtest/gtest.h>

#include <sstream>

#include "ControlsFixture.hpp"
#include "controls/TESTEVELOCIMETROPAINEL.hpp"
#include "controls/graficos2.hpp"
#include "controls/volumecamera.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/GameRegistry.hpp"

namespace av {
namespace {

// Loads small scenes written inline, steps the engine by whole frames and reads the result back
// from the mixer, the quality level or a text. The volume and speedometer components do their work
// when a frame runs, so a change to a slider or label is checked only after a frame has passed.
// The quality methods are called directly by name and checked with no frame in between. The play
// script test at the end runs the expectation commands against a known scene and compares the text
// they report.
class Volume : public test::SceneTest {
protected:
    // The slider is saved at 0.9, which is neither the mixer's starting 1 nor the 0.5 the
    // component sets, so a test can tell which of the three won.
    void loadPanel() {
        load(R"({"id": "slider", "name": "SliderVolume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.9}]},
                {"id": "vol", "name": "Volume", "components": [{"type": "volumecamera", "slidervolumec1": "@slider#Slider"}]})");
    }
    float master() const { return AudioSystem::of(*engine).masterVolume(); }
};

TEST_F(Volume, StartsAtHalfWhateverTheSliderSaid) {
    loadPanel();
    EXPECT_FLOAT_EQ(master(), 1.0f);  // the mixer's own start
    frames(1);
    EXPECT_FLOAT_EQ(component<Slider>("SliderVolume").value(), 0.5f);
    EXPECT_FLOAT_EQ(master(), 0.5f);
}

TEST_F(Volume, FollowsTheSliderEveryFrameAndComesBackToHalfWithTheScene) {
    loadPanel();
    frames(1);
    // Both ends of the range are covered, and 0 comes last on purpose: the slider still stands at
    // 0 when the mixer is set to 0.8 below, so the next frame must bring the volume back to 0.
    for (float v : {0.2f, 1.0f, 0.0f}) {
        component<Slider>("SliderVolume").setValue(v);
        frames(1);
        EXPECT_FLOAT_EQ(master(), v);
    }
    AudioSystem::of(*engine).setMasterVolume(0.8f);  // set elsewhere: the slider wins the next frame
    frames(1);
    EXPECT_FLOAT_EQ(master(), 0.0f);
    // With the slider left at 0, reading 0.5 after the reload shows that the starting value was
    // applied again and not carried over.
    engine->scenes().loadScene("Teste");
    frames(1);
    EXPECT_FLOAT_EQ(master(), 0.5f);
}

using Quality = test::SceneTest;

TEST_F(Quality, EachButtonSetsItsLevel) {
    load(R"({"id": "g", "name": "Graficos", "components": [{"type": "graficos2"}]})");
    frames(1);
    graficos2& g = component<graficos2>("Graficos");
    // The level is the number in the name less one. Neighbouring cases all differ, so a call that
    // did nothing would leave the previous level and fail.
    const std::vector<std::pair<std::string, int>> cases = {{"Graficos6", 5}, {"Graficos1", 0}, {"Graficos2", 1},
                                                            {"Graficos3", 2}, {"Graficos4", 3}, {"Graficos5", 4}};
    for (const auto& [op, level] : cases) {
        g.typeInfo()->call(op)->invoke(g, {});
        EXPECT_EQ(engine->application().qualityLevel(), level) << op;
    }
}

using Speedometer = test::SceneTest;

TEST_F(Speedometer, DashboardCopiesTheLabelEveryFrame) {
    load(R"({"id": "vel", "name": "Velocimetro", "components": [{"type": "Text", "text": "87 km/h"}]},
            {"id": "painel", "name": "PainelVelocimetro", "components": [{"type": "TextMesh", "text": "?"}]},
            {"id": "copia", "name": "Copia", "components": [{"type": "TESTEVELOCIMETROPAINEL",
               "velocimetropainel": "@painel#TextMesh", "velocimetro": "@vel#Text"}]})");
    frames(1);
    EXPECT_EQ(component<TextMesh>("PainelVelocimetro").text, "87 km/h");
    // The empty label matters: it must blank the dashboard and not leave 88 km/h standing.
    for (const char* shown : {"88 km/h", ""}) {
        component<Text>("Velocimetro").text = shown;
        frames(1);
        EXPECT_EQ(component<TextMesh>("PainelVelocimetro").text, shown);
    }
}

}  // namespace
}  // namespace av

namespace av {
namespace {

using Commands = test::SceneTest;

TEST_F(Commands, SayWhatTheyFoundWhenAnExpectationFails) {
    load(R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "clip": "door", "playOnAwake": false, "volume": 0.7}]},
            {"id": "cubo", "name": "Cubo", "transform": {"position": [0, 0, 1.5], "rotation": [0, 30, 0]}})");
    std::ostringstream out;
    PlayScript script(*engine, out, gameCommands());
    std::string error;
    ASSERT_TRUE(script.parse(R"(frames 1
expect-local Cubo position.z == 1.5
expect-local Cubo rotation.y > 29.9
expect-audio Som stopped
expect-audio Som volume == 0.7
expect-volume == 1
expect-quality == 3
expect-local Cubo position.z < 1
expect-local Nada position.z == 0
expect-audio Cubo playing
expect-volume == 0.3
expect-quality >= 4
expect local Cubo position.z == 1.5
expect audio Som volume == 0.7
expect volume == 0.3
)", "cmds.play", error)) << error;
    EXPECT_FALSE(script.run());
    EXPECT_EQ(script.failures(), 6) << out.str();
    for (const char* line : {"cmds.play:8: expected local position.z of 'Cubo' < 1, got 1.5",
                             "cmds.play:9: no object named 'Nada'", "cmds.play:10: 'Cubo' has no AudioSource",
                             "cmds.play:11: expected the master volume == 0.3, got 1",
                             "cmds.play:12: expected the quality level >= 4, got 3",
                             "cmds.play:15: expected the master volume == 0.3, got 1"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    // A malformed line stops the script as it is read.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"frames 1\nexpect-local Cubo size.z == 1\n",
              "cmds.play:2: usage: expect local TARGET position.x|y|z|rotation.x|y|z OP VALUE"},
             {"expect-audio Som volume >> 1\n", "cmds.play:1: unknown comparison '>>'"}}) {
        PlayScript bad(*engine, out, gameCommands());
        // The same error string serves each parse, so a failed one has to replace the message left
        // by the one before.
        EXPECT_FALSE(bad.parse(text, "cmds.play", error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace av

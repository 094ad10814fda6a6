// Master volume, graphics quality and the dashboard speedometer.
#include <gtest/gtest.h>

#include "ControlsFixture.hpp"
#include "controls/TESTEVELOCIMETROPAINEL.hpp"
#include "controls/graficos2.hpp"
#include "controls/volumecamera.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {
namespace {

class Volume : public test::SceneTest {
protected:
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
    for (float v : {0.2f, 1.0f, 0.0f}) {
        component<Slider>("SliderVolume").setValue(v);
        frames(1);
        EXPECT_FLOAT_EQ(master(), v);
    }
    AudioSystem::of(*engine).setMasterVolume(0.8f);  // set elsewhere: the slider wins the next frame
    frames(1);
    EXPECT_FLOAT_EQ(master(), 0.0f);
    engine->scenes().loadScene("Teste");
    frames(1);
    EXPECT_FLOAT_EQ(master(), 0.5f);
}

using Quality = test::SceneTest;

TEST_F(Quality, EachButtonSetsItsLevel) {
    load(R"({"id": "g", "name": "Graficos", "components": [{"type": "graficos2"}]})");
    frames(1);
    graficos2& g = component<graficos2>("Graficos");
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
    for (const char* shown : {"88 km/h", ""}) {
        component<Text>("Velocimetro").text = shown;
        frames(1);
        EXPECT_EQ(component<TextMesh>("PainelVelocimetro").text, shown);
    }
}

}  // namespace
}  // namespace av

// Doors, the sound-system door, the window and the headlights.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlsFixture.hpp"
#include "controls/abrirportas.hpp"
#include "controls/abrirvidro.hpp"
#include "controls/botaotest.hpp"
#include "controls/farol.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {
namespace {


using test::degreesBetween;

// Both door kinds behave alike; botaotest brings its stereo along.
class Door : public test::SceneTest, public testing::WithParamInterface<std::string> {
protected:
    // The base SetUp comes first, so shared state is reset before the engine is built. Both kinds
    // get the same door fields, which is what lets one set of tests cover them.
    void SetUp() override {
        SceneTest::SetUp();
        const std::string& type = GetParam();
        // Authored open on purpose: a door found shut after the first frame was shut by its own
        // component.
        std::string fields = R"("aberto1": true, "yourButton": "@btn#Button", "rotacAberto": [0, 90, 0], "rotacFechado": [0, 0, 0])";
        std::string extra;
        if (type == "botaotest") {
            fields += R"(, "som": "@som#AudioSource", "volumeFechado": 0.2, "volumeAberto": 0.9)";
            // Ends in a comma because it goes ahead of the button in the object list; for
            // abrirportas it stays empty.
            extra = R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true}]}, )";
        }
        load(extra + R"({"id": "btn", "name": "BotaoPorta", "components": [{"type": "Button"}]},
                       {"id": "porta", "name": "Porta", "components": [{"type": ")" + type + "\", " + fields + "}]}");
        // The door's start has to happen before a test presses or looks: it clears aberto1 and,
        // for botaotest, puts the stereo at its shut volume.
        frames(1);
    }
    // If the object has neither component, the second lookup throws, so a missing door is an error
    // and is not taken for a shut one.
    bool open() const {
        if (auto* d = object("Porta").getComponent<abrirportas>()) return d->aberto1;
        return component<botaotest>("Porta").aberto1;
    }
    Quat rotation() const { return object("Porta").transform().localRotation(); }
};

// Had the scene's true been kept, the first press would shut the door instead of opening it.
TEST_P(Door, StartsClosedWhateverTheSceneSaidAndTheFirstPressOpens) {
    EXPECT_FALSE(open());
    press("BotaoPorta");
    frames(1);
    EXPECT_TRUE(open());
    press("BotaoPorta");
    frames(1);
    EXPECT_FALSE(open());
}

// Presses are queued, not merged, so the flag flips twice within the frame. The rotation is
// checked too, since a turn made between the two presses would leave the door slightly open.
TEST_P(Door, TwoPressesInOneFrameLeaveItAsItWas) {
    press("BotaoPorta");
    press("BotaoPorta");
    frames(1);
    EXPECT_FALSE(open());
    EXPECT_LT(degreesBetween(rotation(), Quat(1, 0, 0, 0)), 1e-3f);
}

// The scene gives this button no onClick entry, so the names it reports come from the door hooking
// itself up.
TEST_P(Door, ButtonSaysWhatItCallsSoScriptsCanFindIt) {
    EXPECT_TRUE(component<Button>("BotaoPorta").calls(GetParam(), "TaskOnClick"));
}

// A frame covers its share of a second of what is left: nlerp from shut (0°) to open (90°)
// by the frame's duration, clamped to 0 … 1.
TEST_P(Door, FirstOpeningFrameTurnsByTheFrameShareOfASecond) {
    struct Case {
        float dt;
        float degrees;
    };
    const float c = std::cos(glm::radians(45.0f)), s = std::sin(glm::radians(45.0f));
    // Blends the (w, y) parts of the shut (1, 0) and open (c, s) quaternions. atan2 needs no
    // normalising and gives half the turn. At t = 0.5 that is 22.5°, so 45°; at t = 0.25 the turn
    // is about 21.6°, not the 22.5° of an even sweep.
    auto nlerpAngle = [&](float t) { return glm::degrees(2.0f * std::atan2(t * s, (1 - t) + t * c)); };
    for (const Case& k : {Case{0.5f, 45.0f}, Case{0.25f, nlerpAngle(0.25f)}, Case{kFrame, nlerpAngle(kFrame)},
                          Case{1.0f, 90.0f}, Case{2.5f, 90.0f}}) {
        SCOPED_TRACE(k.dt);
        // Starts from exactly shut, as the closing step of the case before is only checked to a
        // hundredth of a degree.
        object("Porta").transform().setLocalRotation(Quat(1, 0, 0, 0));
        press("BotaoPorta");
        frames(1, k.dt);
        ASSERT_TRUE(open());
        EXPECT_NEAR(degreesBetween(rotation(), Quat(1, 0, 0, 0)), k.degrees, 1e-2f);
        // Fixes the direction: a door turned 45° the wrong way is also 45° from shut, but 135°
        // from open.
        EXPECT_NEAR(degreesBetween(rotation(), eulerToQuat({0, 90, 0})), 90.0f - k.degrees, 1e-2f);
        press("BotaoPorta");
        frames(1, 1.0f);  // shuts in one step
        ASSERT_LT(degreesBetween(rotation(), Quat(1, 0, 0, 0)), 1e-2f);
    }
}

// The angle left must shrink frame by frame; the slack of 1e-4 allows for rounding once the steps
// become tiny. The 480 frames are eight seconds at sixty a second.
TEST_P(Door, EasesInAndNeverOvershoots) {
    press("BotaoPorta");
    float previous = 90.0f;
    for (int i = 0; i < 480; ++i) {
        frames(1);
        const float left = degreesBetween(rotation(), eulerToQuat({0, 90, 0}));
        ASSERT_LT(left, previous + 1e-4f) << "frame " << i;
        previous = left;
    }
    EXPECT_LT(previous, 0.1f);  // 90° × (59/60)^480 is about 0.03°
}

// A door at rest is left alone only while nothing changed: turned by something else, or
// held still by frames of no time, it eases on at the next frame of half a second.
TEST_P(Door, AtRestItEasesOnOnceTurnedOrGivenTime) {
    struct Case {
        const char* what;
        float restDt;  // the frames it rests in, shut or where it was turned to
        bool turnFirst;
    };
    // The two cases swap the order. One rests shut for three frames and is then turned to 60°; the
    // other is turned first and must stay at 60° through three frames of zero length. A door that
    // stopped easing for good once at rest would still be at 60° after the last frame.
    for (const Case& k : {Case{"turned by hand", 0.5f, false}, Case{"frames of no time", 0.0f, true}}) {
        SCOPED_TRACE(k.what);
        // A frame of a whole second covers all that is left, so this also clears the 30° that the
        // first case leaves behind.
        frames(2, 1.0f);
        ASSERT_LT(degreesBetween(rotation(), Quat(1, 0, 0, 0)), 1e-3f);
        if (k.turnFirst) object("Porta").transform().setLocalRotation(eulerToQuat({0, 60, 0}));
        frames(3, k.restDt);
        if (!k.turnFirst) object("Porta").transform().setLocalRotation(eulerToQuat({0, 60, 0}));
        ASSERT_NEAR(degreesBetween(rotation(), Quat(1, 0, 0, 0)), 60.0f, 1e-2f);
        frames(1, 0.5f);
        EXPECT_NEAR(degreesBetween(rotation(), Quat(1, 0, 0, 0)), 30.0f, 1e-2f);  // nlerp's half way is slerp's
    }
}

// The button outlives the door. The frame after destroy lets the removal take effect before the
// press is queued, and an error in the leftover hookup would show in the failure count.
TEST_P(Door, APressAfterTheDoorIsGoneDoesNothing) {
    engine->world().destroy(object("Porta"));
    frames(1);
    press("BotaoPorta");
    frames(2);
    EXPECT_EQ(engine->world().findIncludingInactive("Porta"), nullptr);
    EXPECT_EQ(engine->failures().distinctFailures(), 0u);
}

// The string is both the component type SetUp writes into the scene and the test's name, so it
// must be a registered type made of characters a test name allows.
INSTANTIATE_TEST_SUITE_P(Kinds, Door, testing::Values("abrirportas", "botaotest"),
                         [](const auto& info) { return info.param; });

// A suite of its own, so that it runs for botaotest alone: the abrirportas scene has no Som object
// and the lookup would throw.
class SoundDoor : public Door {};

// The volume jumps with the flag and does not ease with the door: it is 0.9 in the first open
// frame, when the door has hardly turned.
TEST_P(SoundDoor, StereoFollowsTheDoorEveryFrame) {
    AudioSource& som = component<AudioSource>("Som");
    EXPECT_FLOAT_EQ(som.volume(), 0.2f);
    press("BotaoPorta");
    frames(1);
    EXPECT_FLOAT_EQ(som.volume(), 0.9f);
    som.setVolume(0.5f);  // someone else turns it down: lasts until the door's next frame
    frames(1);
    EXPECT_FLOAT_EQ(som.volume(), 0.9f);
    press("BotaoPorta");
    frames(1);
    EXPECT_FLOAT_EQ(som.volume(), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Stereo, SoundDoor, testing::Values("botaotest"), [](const auto& info) { return info.param; });

class Window : public test::SceneTest {
protected:
    // The window object takes X and Y from a marker placed elsewhere.
    void loadWindow(float sliderValue) {
        // The slider is authored from -5 to 5, so narrower limits after the frame were set by the
        // window. The window starts at 9 on each axis, which shows any coordinate that was not
        // written.
        load(R"({"id": "slider", "name": "SliderVidro", "components": [{"type": "Slider", "minValue": -5, "maxValue": 5, "value": )" +
             std::to_string(sliderValue) + R"(}]},
                {"id": "marca", "name": "MarcaVidro", "transform": {"position": [0.7, 1.1, 0.3]}},
                {"id": "vidro", "name": "Vidro", "transform": {"position": [9, 9, 9]}, "components": [
                  {"type": "abrirvidro", "vidroposicao": "@marca", "controle": "@slider#Slider", "nivelmax": 0.4, "nivelmin": -0.2}]})");
        frames(1);
    }
};

// Z comes from the slider's 0.1 and not from the marker's 0.3.
TEST_F(Window, StartSetsTheSliderRangeAndKeepsTheMarkerXY) {
    loadWindow(0.1f);
    const Slider& slider = component<Slider>("SliderVidro");
    EXPECT_FLOAT_EQ(slider.maxValue, 0.4f);
    EXPECT_FLOAT_EQ(slider.minValue, -0.2f);
    const Vec3 p = object("Vidro").transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.7f);
    EXPECT_FLOAT_EQ(p.y, 1.1f);
    EXPECT_FLOAT_EQ(p.z, 0.1f);
}

TEST_F(Window, SliderValueIsTheWindowZ) {
    loadWindow(0.1f);
    Slider& slider = component<Slider>("SliderVidro");
    for (float v : {0.35f, -0.2f, 0.4f, 0.0f}) {
        slider.setValue(v);
        frames(1);
        EXPECT_FLOAT_EQ(object("Vidro").transform().localPosition().z, v);
    }
    slider.setValue(-3.0f);  // past the end: the slider holds at its minimum
    frames(1);
    EXPECT_FLOAT_EQ(object("Vidro").transform().localPosition().z, -0.2f);
}

// 4 is valid in the authored range but above nivelmax. The slider's value and the window must both
// come down to 0.4, or the two would disagree from the start.
TEST_F(Window, AValueOutsideTheNewRangeIsPulledIn) {
    loadWindow(4.0f);
    EXPECT_FLOAT_EQ(component<Slider>("SliderVidro").value(), 0.4f);
    EXPECT_FLOAT_EQ(object("Vidro").transform().localPosition().z, 0.4f);
}

using Headlights = test::SceneTest;

// With its parent inactive, Farois is never active in the hierarchy. A flip that went by that
// state would switch it on at the first call, where its own flag says off. The calls act at once,
// with no frame between.
TEST_F(Headlights, FlipByTheirOwnFlag) {
    load(R"({"id": "luz", "name": "Luz", "components": [{"type": "farol", "farois": "@farois"}]},
            {"id": "carro", "name": "Carro", "active": false, "children": [{"id": "farois", "name": "Farois"}]})");
    frames(1);
    GameObject& lights = object("Farois");
    farol& f = component<farol>("Luz");
    f.ligaredesligarfarol();  // active by its own flag though its parent is hidden
    EXPECT_FALSE(lights.activeSelf());
    f.ligaredesligarfarol();
    EXPECT_TRUE(lights.activeSelf());
    EXPECT_FALSE(lights.activeInHierarchy());
}

}  // namespace
}  // namespace av

// The camera rigs, the pointer look and its angle limits.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <vector>

#include "ControlsFixture.hpp"
#include "controls/SmoothMouseLook.hpp"
#include "controls/TrocaCam.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/play/PlayScript.hpp"
#include "support/GameRegistry.hpp"

namespace av {
namespace {


using test::degreesBetween;

// ---- TrocaCam ----

struct Step {
    std::vector<int> presses;  // TrocarCam arguments before the frame
    int camAtiva;              // after the frame
    int rig;                   // the one rig shown after it (1, 2 or 3)
};
// start is the CamAtiva written into the scene. The steps run on one engine, each from the state
// the step before left, so their order matters.
struct RigCase {
    const char* name;
    int start;
    std::vector<Step> steps;
};

// The parameter interface is a base of its own, so the same loader serves the table and the plain
// TEST_F tests below, which must not call GetParam.
class Rigs : public test::SceneTest, public testing::WithParamInterface<RigCase> {
protected:
    // All three rigs are authored active, so one that is hidden after a frame was hidden by
    // TrocaCam. The button reaches TrocarCam through scene data with argument 1, where the table
    // calls the method directly.
    void loadRigs(int start) {
        load(R"({"id": "c1", "name": "Camera1"}, {"id": "c2", "name": "Camera2"}, {"id": "c3", "name": "Camera3"},
                {"id": "troca", "name": "TrocaCam", "components": [{"type": "TrocaCam", "Camera1": "@c1", "Camera2": "@c2",
                   "Camera3": "@c3", "CamAtiva": )" + std::to_string(start) + "}]},\n" +
             R"({"id": "btn", "name": "BotaoCamera", "components": [{"type": "Button", "onClick": [{"target": "@troca#TrocaCam", "call": "TrocarCam", "arg": 1}]}]})");
    }
    // One digit per rig, from its own active flag: "010" is Camera2 alone. Two rigs left on, or
    // none, show up too, which a search for the first active rig would miss.
    std::string shown() const {
        std::string s;
        for (const char* n : {"Camera1", "Camera2", "Camera3"}) s += object(n).activeSelf() ? "1" : "0";
        return s;
    }
};

// Every number but 1 and 2 gives "001", so a table must hold only 1, 2 or 3.
std::string only(int rig) { return rig == 1 ? "100" : rig == 2 ? "010" : "001"; }

TEST_P(Rigs, ShowsOneRigAsCamAtivaSays) {
    const RigCase& c = GetParam();
    loadRigs(c.start);
    // The scene's own value has to take effect before the first press: the negative case counts on
    // rig 2 being on show when CamAtiva drops to -2.
    frames(1);
    TrocaCam& troca = component<TrocaCam>("TrocaCam");
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        for (int p : c.steps[i].presses) troca.TrocarCam(p);
        frames(1);
        EXPECT_EQ(troca.CamAtiva, c.steps[i].camAtiva);
        EXPECT_EQ(shown(), only(c.steps[i].rig));
    }
}

// From 0 to 2, CamAtiva n shows rig n + 1. Three or more goes back to 0 and not to the remainder:
// 0 + 5 gives 0, where 5 mod 3 would be 2. A negative value stays as it is and the last rig stays
// on: 1 - 3 = -2, then -1, then 0 shows rig 1. The overflow case wraps in two's complement: 2 +
// INT_MAX is INT_MIN + 1, negative again, so rig 3 holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rigs,
    testing::Values(
        RigCase{"CyclesOneTwoThreeOne", 0, {{{1}, 1, 2}, {{1}, 2, 3}, {{1}, 0, 1}, {{1}, 1, 2}}},
        RigCase{"PlusTwoFromRigTwoWrapsToRigOne", 1, {{{}, 1, 2}, {{2}, 0, 1}}},
        RigCase{"PlusFiveFromZeroWrapsToZeroNotTwo", 0, {{{5}, 0, 1}}},
        RigCase{"SceneValueOfThreeOrMoreWraps", 7, {{{}, 0, 1}}},
        RigCase{"NegativeKeepsTheRigUntilBackInRange", 1, {{{-3}, -2, 2}, {{1}, -1, 2}, {{1}, 0, 1}}},
        RigCase{"TwoPressesInOneFrameAddUp", 0, {{{1, 1}, 2, 3}}},
        RigCase{"OverflowWrapsNegativeAndHolds", 2, {{{}, 2, 3}, {{INT_MAX}, INT_MIN + 1, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One frame is enough from press to picture: the queued press runs at the frame's input moment and
// the rigs switch within that same frame.
TEST_F(Rigs, BoundButtonCycles) {
    loadRigs(0);
    frames(1);
    EXPECT_EQ(shown(), "100");
    for (const char* expected : {"010", "001", "100"}) {
        press("BotaoCamera");
        frames(1);
        EXPECT_EQ(shown(), expected);
    }
}

// No rig was ever chosen here, so none is hidden and all three keep the active flag they were
// authored with.
TEST_F(Rigs, NegativeFromTheSceneLeavesTheRigsAsAuthored) {
    loadRigs(-1);
    frames(3);
    EXPECT_EQ(shown(), "111");
}

// ---- SmoothMouseLook ----

struct ClampCase {
    // Degrees throughout. The angle may lie more than a full turn out; min and max bound what is
    // left of it after the wrap.
    float angle, min, max, expected;
};

class ClampAngle : public testing::TestWithParam<ClampCase> {};

// The order shows in the first case: 400 wraps to 40, which is within 60, while limiting first
// would give 60.
TEST_P(ClampAngle, WrapsByTheRemainderThenLimits) {
    const ClampCase& c = GetParam();
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClampAngle,
                         testing::Values(ClampCase{400, -60, 60, 40},      // pitch average of 400
                                         ClampCase{370, -360, 360, 10},    // yaw average of 370
                                         ClampCase{-400, -60, 60, -40},    // keeps the sign of the angle
                                         ClampCase{-370, -360, 360, -10},
                                         ClampCase{720, -60, 60, 0},
                                         ClampCase{100, -60, 60, 60},
                                         ClampCase{-100, -60, 60, -60},
                                         ClampCase{350, -60, 60, 60},      // no wrap to -10: the remainder keeps 350
                                         ClampCase{45, -60, 60, 45}));

// Olhar is turned and Corpo is pushed. Each has a Rigidbody, so a test can tell which of the two a
// setting reached.
class Look : public test::SceneTest {
protected:
    // The look sits on a camera turned 90° to the right; its body is another object.
    SmoothMouseLook& loadLook(const std::string& fields = "") {
        // Every call builds a new engine, so a loop can start each case afresh, but references
        // taken from the load before are dead. Extra fields go inside the SmoothMouseLook entry
        // and must begin with a comma.
        load(R"({"id": "corpo", "name": "Corpo", "transform": {"position": [1, 0, 2], "rotation": [0, 90, 0]},
                 "components": [{"type": "Rigidbody", "isKinematic": true}]},
                {"id": "olhar", "name": "Olhar", "transform": {"rotation": [0, 90, 0]}, "components": [
                  {"type": "Rigidbody", "isKinematic": true},
                  {"type": "SmoothMouseLook", "rb": "@corpo#Rigidbody")" + fields + "}]}");
        frames(1);
        return component<SmoothMouseLook>("Olhar");
    }
    // The value holds over later frames until it is set again, so one call stands for a steady
    // drag.
    void axis(const std::string& name, float v) { engine->input().setAxis(name, v); }
    // The same angles the scene gives Olhar. The look's turns are multiplied on the right of this,
    // so they happen in the camera's starting frame.
    Quat original() const { return eulerToQuat({0, 90, 0}); }
    Quat rotation() const { return object("Olhar").transform().localRotation(); }
};

TEST_F(Look, FreezesTheRotationOfItsOwnBodyOnly) {
    loadLook();
    EXPECT_TRUE(component<Rigidbody>("Olhar").freezeRotation);
    EXPECT_FALSE(component<Rigidbody>("Corpo").freezeRotation);
}

// The list built here mirrors the look's own. Frame 1 gives (0 + 15) / 2 = 7.5 and frame 2 gives
// 15; at frame 19 the starting 0 drops out and the mean is 150. The last mean is 315, short of a
// full turn, so this model needs no wrap.
TEST_F(Look, YawIsTheMeanOfTheLastNineteenRawValues) {
    SmoothMouseLook& look = loadLook();  // frame 1 already ran with no movement: raw 0 in the list
    axis("Mouse X", 1.0f);
    std::vector<float> raw = {0.0f};
    for (int n = 1; n <= 30; ++n) {
        frames(1);
        raw.push_back(15.0f * n);
        if (raw.size() > 19) raw.erase(raw.begin());
        float mean = 0;
        for (float r : raw) mean += r;
        mean /= raw.size();
        ASSERT_NEAR(look.yaw(), mean, 1e-3f) << "frame " << n;
        ASSERT_LE(look.smoothingLength(), 19u);
        ASSERT_LT(degreesBetween(rotation(), original() * angleAxis(mean, kUp)), 1e-2f);
    }
    // The raw angle is neither averaged nor wrapped: 30 frames of 15° make 450.
    EXPECT_FLOAT_EQ(look.rawYaw(), 450.0f);
    EXPECT_FLOAT_EQ(look.pitch(), 0.0f);
}

// Only the shown pitch is limited; the raw one runs on to 6 × 15 = 90. Dragging back has to use up
// the 30° of excess before the view moves, so 75 still shows 60 and 45 shows as 45.
TEST_F(Look, PitchHoldsAtTheLimitUntilTheDragBackUndoesTheExcess) {
    SmoothMouseLook& look = loadLook(R"(, "frameCounter": 2)");  // keeps one value: no smoothing
    axis("Mouse Y", 1.0f);
    frames(6);
    EXPECT_FLOAT_EQ(look.rawPitch(), 90.0f);
    EXPECT_FLOAT_EQ(look.pitch(), 60.0f);
    axis("Mouse Y", -1.0f);
    frames(1);  // raw 75: still past the limit
    EXPECT_FLOAT_EQ(look.pitch(), 60.0f);
    frames(2);  // raw 45
    EXPECT_FLOAT_EQ(look.pitch(), 45.0f);
    EXPECT_LT(degreesBetween(rotation(), original() * angleAxis(0, kUp) * angleAxis(45, Vec3(-1, 0, 0))), 1e-2f);
}

// The sensitivities take each angle past a full turn in a single frame at axis 1: 370 wraps to 10
// and 400 to 40. Limiting first would leave the pitch at 60.
TEST_F(Look, AveragesWrapBeforeTheyAreLimited) {
    SmoothMouseLook& look = loadLook(R"(, "frameCounter": 2, "sensitivityX": 370, "sensitivityY": 400)");
    axis("Mouse X", 1.0f);
    axis("Mouse Y", 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(look.yaw(), 10.0f);
    EXPECT_FLOAT_EQ(look.pitch(), 40.0f);
    // Yaw then pitch, after the rotation the camera started with.
    const Quat expected = original() * angleAxis(10, kUp) * angleAxis(40, Vec3(-1, 0, 0));
    EXPECT_LT(degreesBetween(rotation(), expected), 1e-2f);
    // Turns about different axes do not commute. This shows that the swapped order lands over a
    // degree away, so the check above does tell the two orders apart.
    EXPECT_GT(degreesBetween(rotation(), original() * angleAxis(40, Vec3(-1, 0, 0)) * angleAxis(10, kUp)), 1.0f);
}

// Both inputs are held in every case, so an angle of 0 means the turn was left out and not that
// nothing was asked for. The 7 shows that a value past 2 acts like 2: pitch only.
TEST_F(Look, AxesChooseTheTurns) {
    struct Case {
        int axes;
        bool yaw, pitch;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{7, false, true}}) {
        SCOPED_TRACE(c.axes);
        SmoothMouseLook& look = loadLook(R"(, "frameCounter": 2, "axes": )" + std::to_string(c.axes));
        axis("Mouse X", 1.0f);
        axis("Mouse Y", 1.0f);
        frames(1);
        EXPECT_FLOAT_EQ(look.yaw(), c.yaw ? 15.0f : 0.0f);
        EXPECT_FLOAT_EQ(look.pitch(), c.pitch ? 15.0f : 0.0f);
        const Quat expected = original() * angleAxis(c.yaw ? 15.0f : 0.0f, kUp) *
                              angleAxis(c.pitch ? 15.0f : 0.0f, Vec3(-1, 0, 0));
        EXPECT_LT(degreesBetween(rotation(), expected), 1e-2f);
    }
}

// Only the sign of the input counts: 0.1 and 1.0 push equally far, 0.25 units in a sixtieth of a
// second, and zero or backward input does not move the body.
TEST_F(Look, ForwardInputPushesTheBodyAtFifteenUnitsASecondWhateverItsSize) {
    struct Case {
        float vertical, metres;
    };
    for (const Case& c : {Case{0.1f, 15.0f * kFrame}, Case{1.0f, 15.0f * kFrame}, Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.vertical);
        // Reloading puts the body back at x = 1, so the pushes of earlier cases do not add up.
        loadLook();
        axis("Vertical", c.vertical);
        frames(1);
        // The body faces +X, so its own Z is the world's X.
        const Vec3 p = object("Corpo").transform().position();
        EXPECT_NEAR(p.x, 1.0f + c.metres, 1e-5f);
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_NEAR(p.z, 2.0f, 1e-5f);
    }
}

// A window of one frame or less would divide by zero; the view follows the pointer instead.
TEST_F(Look, AOneFrameWindowFollowsThePointerUnsmoothed) {
    // Two frames of 15° must show as 30 at once; a mean over 0, 15 and 30 would show 15.
    for (const char* counter : {"1", "0"}) {
        SCOPED_TRACE(counter);
        SmoothMouseLook& look = loadLook(std::string(R"(, "frameCounter": )") + counter);
        axis("Mouse X", 1.0f);
        frames(2);
        EXPECT_FLOAT_EQ(look.yaw(), 30.0f);
        const Quat r = rotation();
        // A NaN would fail the comparison below as well; this check names the cause.
        EXPECT_FALSE(std::isnan(r.w) || std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
        EXPECT_LT(degreesBetween(r, original() * angleAxis(30, kUp)), 1e-2f);
    }
}

// The axis holds over all three frames: 3 × 2 × 15° = 90, and the frame after it is set to 0 adds
// nothing. The second script is refused while parsing, with an error that gives the file and the
// line, counted from 1.
TEST_F(Look, PlayScriptsHoldAnAxis) {
    SmoothMouseLook& look = loadLook(R"(, "frameCounter": 2)");
    std::ostringstream out;
    PlayScript script(*engine, out, gameCommands());
    std::string error;
    ASSERT_TRUE(script.parse("axis \"Mouse X\" 2\nframes 3\naxis \"Mouse X\" 0\nframes 1\n", "look.play", error)) << error;
    EXPECT_TRUE(script.run());
    EXPECT_FLOAT_EQ(look.rawYaw(), 90.0f);
    PlayScript bad(*engine, out, gameCommands());
    EXPECT_FALSE(bad.parse("frames 1\naxis Vertical\n", "look.play", error));
    EXPECT_EQ(error, "look.play:2: usage: axis NAME VALUE");
}

}  // namespace
}  // namespace av

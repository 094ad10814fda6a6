/*
 * Runs short play scripts against a loaded driving scene, then checks the car, the frame count and
 * the printed text. Script text goes through play() to PlayScript with the game's commands, and
 * said() returns what the latest run wrote. The engine lives on between scripts in a test, so
 * speed, fuel and guidance carry over from one play() to the next. Autopilot tests load a street
 * of waypoints as well, and guide() has to switch guidance on before a route can be driven.
 */
#include "VehicleFixture.hpp"

#include <sstream>

#include "navigation/GPS.hpp"
#include "platform/play/PlayScript.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

class Commands : public DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        load();
    }
    // Runs the script; true when it parsed and every line held.
    bool play(const std::string& text) {
        // Successive scripts share this stream; without the reset, said() would mix in messages
        // from an earlier run.
        output.str("");
        PlayScript script(*engine, output, gameCommands());
        std::string error;
        if (!script.parse(text, "test.play", error)) {
            output << error << '\n';
            return false;
        }
        return script.run();
    }
    std::string said() const { return output.str(); }
    std::ostringstream output;
};

TEST_F(Commands, DriveHoldsThrottleAndSteeringForTheTimeGiven) {
    const Vec3 start = position();
    ASSERT_TRUE(play("drive 1 0 3\n")) << said();
    EXPECT_GT((position() - start).z, 8.0f);
    // At 60 frames a second, load() takes 2 * 60 = 120 frames and the drive 3 * 60 = 180, so a
    // single frame more or less fails here.
    EXPECT_EQ(engine->time().frameCount, 120u + 180u) << "two settling seconds, then three of driving";
    EXPECT_FALSE(car().held()) << "let go afterwards";
}

TEST_F(Commands, NegativeSteeringTurnsLeftAndNegativeThrottleReverses) {
    ASSERT_TRUE(play("drive 0.5 -1 3\n")) << said();
    EXPECT_LT(car().transform().forward().x, -0.2f);
    ASSERT_TRUE(play("drive -1 0 6\n")) << said();
    EXPECT_LT(car().speedKmh(), -3.0f) << "braked to a stop, then backing up";
}

TEST_F(Commands, FuelSetsAndExpectFuelComparesTheCarInUse) {
    EXPECT_TRUE(play("fuel 50\nexpect fuel == 50\nexpect fuel < 50.5\nexpect DataGame.Result == 0\n")) << said();
    EXPECT_TRUE(play("fuel 90\nexpect fuel == 70\n")) << said() << "kept within the 70-litre tank";
    // Two seconds at full throttle must burn something, but less than 0.1 of the 60 set.
    EXPECT_TRUE(play("fuel 60\ndrive 1 0 2\nexpect fuel < 60\nexpect fuel > 59.9\n")) << said();
}

TEST_F(Commands, TeleportPutsTheCarThereAtRest) {
    // Gets the car rolling first, so that the zero velocity after the teleport shows that its
    // speed was cancelled.
    car().hold(1.0f, 0.0f);
    seconds(2.0f);
    car().release();
    ASSERT_TRUE(play("teleport Carro0 40 0.2 -30\n")) << said();
    EXPECT_NEAR(glm::length(position() - Vec3(40.0f, 0.2f, -30.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(car().body()->velocity(), Vec3(0.0f));
    // Time for the car to drop from 0.2 to the ground, and for any leftover speed to show as drift
    // in x or z.
    seconds(2.0f);
    EXPECT_NEAR(position().x, 40.0f, 0.05f);
    EXPECT_NEAR(position().z, -30.0f, 0.05f);
    EXPECT_NEAR(position().y, 0.0f, 0.03f);
    // Objects without a body just move.
    ASSERT_TRUE(play("teleport Chao 0 -1 0\n")) << said();
    // This lowers the ground under the car by 1 m, so checks on the car's resting height have to
    // come earlier.
    EXPECT_EQ(object(*engine, "Chao").transform().position(), Vec3(0.0f, -1.0f, 0.0f));
}

struct BadLine {
    // Becomes the test's suffix, so GoogleTest needs it unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* line;
    // A fragment to look for in the output, not the whole message.
    const char* message;
};

class BadLines : public Commands, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadLines, FailWithTheirLineAndCause) {
    EXPECT_FALSE(play(std::string("fuel 50\n") + GetParam().line + "\n"));
    EXPECT_NE(said().find("test.play:2: "), std::string::npos) << said();
    EXPECT_NE(said().find(GetParam().message), std::string::npos) << said();
}

// AutopilotWithoutGps relies on the plain scene loaded by Commands, which has no GPS.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLines,
    ::testing::Values(BadLine{"ThrottleOutOfRange", "drive 2 0 1", "throttle and steering run from -1 to 1"},
                      BadLine{"DriveMissingTime", "drive 1 0", "usage: drive T S SECONDS"},
                      BadLine{"DriveNegativeTime", "drive 1 0 -2", "0 or more seconds"},
                      BadLine{"FuelNotANumber", "fuel cheio", "expected a number, got 'cheio'"},
                      BadLine{"TeleportNowhere", "teleport Ninguem 1 2 3", "no object named 'Ninguem'"},
                      BadLine{"TeleportShort", "teleport Carro0 1 2", "usage: teleport TARGET X Y Z"},
                      BadLine{"FuelDiffers", "expect fuel == 49", "expected fuel == 49, got 50"},
                      BadLine{"FuelComparisonIsGrammar", "expect fuel =< 49", "unknown comparison '=<'"},
                      BadLine{"AutopilotWithoutGps", "autopilot 10", "no active GPS in the scene"}),
    [](const auto& info) { return std::string(info.param.name); });

// Built on DrivingTest because the SetUp of Commands would already have loaded a car.
TEST_F(DrivingTest, CommandsWithoutACarSayWhy) {
    std::string error;
    ASSERT_TRUE(loadText(*engine, R"({"objects": [{"id": "chao"}]})", error)) << error;
    std::ostringstream out;
    PlayScript script(*engine, out, gameCommands());
    ASSERT_TRUE(script.parse("fuel 10\ndrive 1 0 1\nexpect fuel > 1\n", "t.play", error)) << error;
    EXPECT_FALSE(script.run());
    // One failure for each line: a failed command does not stop the ones after it.
    EXPECT_EQ(script.failures(), 3);
    EXPECT_NE(out.str().find("no car in use"), std::string::npos) << out.str();
}

// An L-shaped street of waypoints: north from the car, then east to the destination.
const char* kStreet = R"(,
  {"id": "mat", "components": [{"type": "Material", "color": "#2080ff"}]},
  {"id": "icone", "name": "IconeJogador"},
  {"id": "destino", "name": "Destino", "transform": {"position": [80, 0, 90]}},
  {"id": "gps", "name": "GPS", "components": [
    {"type": "GPS", "playerReal": "@c0", "playerIcone": "@icone", "points": [
      {"neighbours": [1], "position": [0, 0, 10]},
      {"neighbours": [0, 2], "position": [0, 0, 50]},
      {"neighbours": [1, 3], "position": [0, 0, 90]},
      {"neighbours": [2, 4], "position": [40, 0, 90]},
      {"neighbours": [3], "position": [80, 0, 90]}]},
    {"type": "RouteDrawer", "materialLinha": "@mat#Material"}]})";

class AutopilotRun : public Commands {
protected:
    void SetUp() override {
        // Passes over Commands::SetUp, which would load the plain scene and spend its settling
        // frames first.
        EngineTest::SetUp();
        // The extra text starts with a comma because drivingScene() puts it straight after the
        // last car in the objects list.
        load(1, kStreet);
        gps = engine->world().findFirstComponent<GPS>();
        ASSERT_NE(gps, nullptr);
    }
    void guide() {
        gps->LigarGPS(object(*engine, "Carro0").ref(), object(*engine, "Destino").ref());
        ASSERT_TRUE(gps->guiding());
    }
    // Belongs to the loaded world, so it has to be looked up again whenever the engine is
    // replaced.
    GPS* gps = nullptr;
};

TEST_F(AutopilotRun, DrivesTheRouteUntilGuidanceSwitchesOff) {
    guide();
    ASSERT_TRUE(play("autopilot 120\n")) << said();
    EXPECT_FALSE(gps->guiding());
    EXPECT_LT(glm::length(position() - Vec3(80.0f, 0.0f, 90.0f)), gps->distanciadestino);
    EXPECT_FALSE(car().held()) << "the car is given back";
    EXPECT_LT(car().fuelAmount, 70.0f);
}

TEST_F(AutopilotRun, GpsExpectationsInTheNewAndTheOlderSpelling) {
    struct Case {
        std::string line;
        bool holds;
    };
    const std::vector<Case> before = {{"expect gps off", true}, {"gps expect off", true}, {"expect gps on", false},
                                      {"gps expect on", false}};
    // Lines that do not hold are played too: play() must return false for them.
    for (const Case& c : before) EXPECT_EQ(play(c.line + "\n"), c.holds) << c.line << "\n" << said();
    guide();
    const std::vector<Case> guided = {{"expect gps on", true},           {"gps expect on", true},
                                      {"expect gps route > 0", true},    {"gps expect route > 0", true},
                                      {"expect gps route == 0", false},  {"expect gps found >= 1", true},
                                      {"expect gps found == 0", false}};
    for (const Case& c : guided) EXPECT_EQ(play(c.line + "\n"), c.holds) << c.line << "\n" << said();
    ASSERT_TRUE(play("print gps\n")) << said();
    // Copied because the next play() clears the stream.
    const std::string printed = said();
    ASSERT_TRUE(play("gps print\n")) << said();
    EXPECT_EQ(said(), printed);
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(printed.rfind("gps = on, route ", 0), 0u) << printed;
}

TEST_F(AutopilotRun, TimeRunningOutFailsTheRun) {
    guide();
    // The street is about 90 + 80 = 170 m long, which no car covers in 3 seconds below some 200
    // km/h.
    EXPECT_FALSE(play("autopilot 3\n"));
    EXPECT_NE(said().find("not driven to its end in 3 s"), std::string::npos) << said();
    EXPECT_TRUE(gps->guiding());
    EXPECT_FALSE(car().held());
}

TEST_F(AutopilotRun, GuidanceOffIsAFailure) {
    // The scene has a GPS, but guide() was not called.
    EXPECT_FALSE(play("autopilot 30\n"));
    EXPECT_NE(said().find("GPS guidance is off"), std::string::npos) << said();
}

TEST_F(AutopilotRun, SameScriptSameRun) {
    guide();
    ASSERT_TRUE(play("autopilot 120\n")) << said();
    const Vec3 first = position();
    const uint64_t frames = engine->time().frameCount;

    // The old world goes with its engine, so the results were copied out above and gps dangles
    // until it is found again below.
    engine = makeEngine(folder.path());
    resetSharedState();
    load(1, kStreet);
    gps = engine->world().findFirstComponent<GPS>();
    guide();
    ASSERT_TRUE(play("autopilot 120\n")) << said();
    EXPECT_EQ(engine->time().frameCount, frames);
    EXPECT_EQ(position(), first) << "headless runs repeat exactly";
}

}  // namespace
}  // namespace av::test

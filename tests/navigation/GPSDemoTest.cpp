// The shipped GPSDemo scene: it passes the contract check, its stored graph is the one its
// waypoints give, and its play script drives the route to the end.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "navigation/GpsBake.hpp"
#include "platform/io/SceneChecker.hpp"
#include "support/GameBinary.hpp"
#include "support/GameRegistry.hpp"

namespace av {
namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(AVENIDA_SOURCE_DIR) / "scenes";

TEST(GPSDemo, PassesTheSceneCheck) {
    test::TempFolder folder;
    // Only this scene is copied, so problems in other scenes cannot fail the test.
    fs::copy_file(kScenes / "GPSDemo.json", folder.path() / "GPSDemo.json");
    const auto problems = checkScenes(gameRegistry(), folder.path(), fs::path(AVENIDA_SOURCE_DIR) / "config" / "avenida.json");
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(GPSDemo, ItsStoredGraphIsTheOneItsWaypointsGive) {
    const std::string text = test::readFile(kScenes / "GPSDemo.json");
    const GpsBake bake = bakeGpsText(gameRegistry(), text, "GPSDemo.json", kScenes / "prefabs");
    // front() needs a non-empty list, so a failed bake without a problem text prints an empty
    // message.
    ASSERT_TRUE(bake.ok) << (bake.problems.empty() ? "" : bake.problems.front());
    EXPECT_EQ(bake.waypoints, 30u);
    // The whole text must match, so a difference in formatting fails as well as one in the graph.
    EXPECT_TRUE(bake.text == text) << "run: avenida --bake-gps GPSDemo";
}

TEST(GPSDemo, ThePlayScriptDrivesTheRouteToTheEnd) {
    if (!test::haveGameBinary()) GTEST_SKIP() << test::kNeedsGameBinary;
    test::TempFolder data;
    const fs::path script = fs::path(AVENIDA_SOURCE_DIR) / "tests" / "navigation" / "GPSDemo.play";
    // The game runs as a separate process with its data under the temporary folder, so it starts
    // without an earlier save.
    const test::GameRun run =
        test::playGame({"--headless", "--scene", "GPSDemo", "--play", script.string(), "--data-dir", (data.path() / "save").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // An exit code of 0 does not show by itself that guidance ended, so the state in the output is
    // matched too.
    EXPECT_NE(run.output.find("gps = off, route 1: 29, routes found 2"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace av

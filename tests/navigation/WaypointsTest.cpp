// Authored waypoints: LoadGPSData, the faults it refuses, and the command-line bake that
// stores the result in a scene file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GpsFixture.hpp"
#include "navigation/GpsBake.hpp"
#include "navigation/PointEdit.hpp"
#include "platform/io/SceneLoader.hpp"
#include "support/GameBinary.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

namespace fs = std::filesystem;

// Turns the PointEdit children of a GPS object into the numbered points its GPS component holds,
// and checks the result in memory, in scene text and on disk. The fixture makes the GPS object;
// its tests hang waypoints under it with add, join them with link, then run LoadGPSData or read
// the faults through problems. The bake tests feed one scene text, with small replacements, to
// bakeGpsText and compare what comes back. The command-line tests run the game binary and look at
// its exit code, its output and the file it was given.
class Waypoints : public GpsScene {
protected:
    void SetUp() override {
        GpsScene::SetUp();
        gpsObject = &world().createObject("GPS");
        gps = &gpsObject->addComponent<GPS>();
    }

    // The index is the child count after parenting, less one, so setParent has to come first. The
    // first waypoint gets 1 - 1 = 0. Children without a PointEdit count too: after two waypoints
    // and a bare object the next one gets 3, which is still its place.
    PointEdit& add(const char* name, Vec3 position, int weight = 0) {
        GameObject& child = world().createObject(name);
        child.setParent(gpsObject);
        PointEdit& p = child.addComponent<PointEdit>();
        p.position = position;
        p.weight = weight;
        p.index = static_cast<int>(gpsObject->childCount()) - 1;
        return p;
    }
    // Links go one way, from `from` to each entry of `to`; a two-way road takes two calls. The
    // order of `to` is the order in which the neighbour numbers are stored.
    static void link(PointEdit& from, std::vector<PointEdit*> to) {
        for (PointEdit* p : to) from.neighbours.push_back(Ref<PointEdit>(p));
    }
    // Keeps the order checkWaypoints gives, so comparing the whole list tests the order of the
    // faults as well as their wording.
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (const WaypointProblem& p : checkWaypoints(*gpsObject)) out.push_back(describe(p));
        return out;
    }
};

TEST_F(Waypoints, LoadGPSDataStoresTheChildrenInChildOrder) {
    PointEdit& a = add("A", {0, 0, 0});
    PointEdit& b = add("B", {10, 0, 5}, 7);
    PointEdit& c = add("C", {20, 1, 0});
    link(a, {&b, &c});
    link(b, {&c, &a});
    a.origin = Ref<PointEdit>(&b);  // authoring link: not stored
    // A leftover that has to be gone afterwards: with three waypoints a size of 3, not 4, shows
    // that the load replaces the list instead of adding to it.
    gps->points = {waypoint(9, 9, 9)};
    gps->LoadGPSData();
    ASSERT_EQ(gps->points.size(), 3u);
    EXPECT_EQ(gps->points[0], waypoint(0, 0, 0, {1, 2}));
    EXPECT_EQ(gps->points[1], waypoint(10, 0, 5, {2, 0}, 7));
    EXPECT_EQ(gps->points[2], waypoint(20, 1, 0));
    // A's origin link led to B, whose index is 1, so a stored link would show here as 1.
    EXPECT_EQ(gps->points[0].origin, 0);
}

TEST_F(Waypoints, TheNumbersAreTheNeighboursIndices) {
    // B's and C's places are swapped against their indices: both are reported.
    PointEdit& a = add("A", {0, 0, 0});
    PointEdit& b = add("B", {1, 0, 0});
    b.index = 2;
    PointEdit& c = add("C", {2, 0, 0});
    c.index = 1;
    // B's index 2 is C's place, yet this link adds no third line: the mismatch is told at the
    // waypoint that has it, not at those leading to it.
    link(a, {&b});
    EXPECT_EQ(problems(), (std::vector<std::string>{
                              "waypoint 1 ('B'): index 2 does not match its place 1 among the GPS object's children",
                              "waypoint 2 ('C'): index 1 does not match its place 2 among the GPS object's children"}));
}

TEST_F(Waypoints, EveryFaultIsReportedAndNothingIsStored) {
    PointEdit& a = add("Esquina0", {0, 0, 0});
    PointEdit& b = add("Esquina1", {10, 0, 0});
    // Takes place 2 without being a waypoint, so the next add gives index 3 and the messages still
    // count it as waypoint 2.
    GameObject& bare = world().createObject("Poste");
    bare.setParent(gpsObject);
    PointEdit& d = add("Esquina3", {30, 0, 0});
    GameObject& elsewhere = world().createObject("Solto");
    PointEdit& stray = elsewhere.addComponent<PointEdit>();
    // A number within 0..4 that Esquina1 holds as well, so a range check alone would let this link
    // pass as one to Esquina1.
    stray.index = 1;
    PointEdit& far = add("Esquina4", {40, 0, 0});
    far.index = 4;
    link(a, {&b, &stray});
    b.neighbours.push_back(Ref<PointEdit>());  // left empty
    link(d, {&a});
    PointEdit& outOfRange = world().createObject("Fora").addComponent<PointEdit>();
    // Fora lies outside the GPS object too, but only its range fault is expected: one message for
    // one bad link.
    outOfRange.index = 12;
    link(far, {&outOfRange});

    const std::vector<std::string> expected{
        "waypoint 0 ('Esquina0'): neighbour 1 ('Solto') is not a waypoint of this GPS object",
        "waypoint 1 ('Esquina1'): neighbour 0 is empty",
        "waypoint 2 ('Poste'): no PointEdit",
        "waypoint 4 ('Esquina4'): neighbour 0 ('Fora') has index 12, out of range: waypoints are 0..4",
    };
    EXPECT_EQ(problems(), expected);

    // One faulty waypoint is enough to refuse the whole graph: the point set here has to survive
    // the load unchanged.
    gps->points = {waypoint(1, 2, 3)};
    gps->LoadGPSData();
    EXPECT_EQ(gps->points, (std::vector<Point>{waypoint(1, 2, 3)}));
    for (const std::string& line : expected) EXPECT_TRUE(engine->log().contains("GPS: " + line)) << line;
}

TEST_F(Waypoints, NoChildrenGiveNoPoints) {
    gps->points = {waypoint(1, 2, 3)};
    // An object without children is no fault. The list is emptied, where a faulty graph would have
    // kept the old point.
    gps->LoadGPSData();
    EXPECT_TRUE(gps->points.empty());
}

// ---------------------------------------------------------------------------------------------
// The bake on scene text.

const char* kScene = R"({
  "name": "Mini",
  "objects": [
    {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
    {"id": "carro", "name": "Carro", "tag": "Player"},
    {"id": "gps", "name": "GPS", "components": [
      {"type": "GPS", "playerReal": "@carro", "playerIcone": "@carro",
       "points": [{"origin": 0, "neighbours": [], "position": [0, 0, 0], "weight": 0}],
       "distanciadestino": 15},
      {"type": "RouteDrawer", "larguraLinha": 3}
    ], "children": [
      {"id": "w0", "name": "W0", "components": [{"type": "PointEdit", "neighbours": ["@w1#PointEdit"], "position": [0, 0, 0], "index": 0}]},
      {"id": "w1", "name": "W1", "components": [{"type": "PointEdit", "neighbours": ["@w0#PointEdit", "@w2#PointEdit"], "position": [12.5, 0, 0.1], "weight": 300, "index": 1}]},
      {"id": "w2", "name": "W2", "components": [{"type": "PointEdit", "neighbours": ["@w1#PointEdit"], "position": [25, -1, 40], "index": 2}]}
    ]}
  ]
}
)";

// One waypoint a line, indented under the line the list starts on.
const std::string kBakedPoints = R"([
         {"origin": 0, "neighbours": [1], "position": [0, 0, 0], "weight": 0},
         {"origin": 0, "neighbours": [0, 2], "position": [12.5, 0, 0.1], "weight": 300},
         {"origin": 0, "neighbours": [1], "position": [25, -1, 40], "weight": 0}
       ])";

// Changes the first match only, in a copy of the text. When `from` is missing the test is marked
// as failed but goes on with the text unchanged, so a later mismatch may just follow from this
// one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Has to match the list in kScene character for character, since replaced searches for it
// literally; change the two together.
const std::string kOldPoints = R"([{"origin": 0, "neighbours": [], "position": [0, 0, 0], "weight": 0}])";

TEST(GpsBake, ReplacesThePointsAndNothingElse) {
    const GpsBake bake = bakeGpsText(gameRegistry(), kScene, "Mini.json", "");
    ASSERT_TRUE(bake.ok) << (bake.problems.empty() ? "" : bake.problems.front());
    EXPECT_EQ(bake.waypoints, 3u);
    // The whole text is compared, so spacing, key order and the other components have to come
    // through the bake untouched.
    EXPECT_EQ(bake.text, replaced(kScene, kOldPoints, kBakedPoints));

    // Baking a baked scene changes nothing, so the command can be run again without altering the
    // file.
    const GpsBake again = bakeGpsText(gameRegistry(), bake.text, "Mini.json", "");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.text, bake.text);
}

TEST(GpsBake, AddsThePointsWhenTheComponentHasNone) {
    // The line break before the key and the comma after it go as well, which leaves valid JSON
    // with "distanciadestino" next in line.
    const std::string without = replaced(kScene, "\n       \"points\": " + kOldPoints + ",", "");
    const GpsBake bake = bakeGpsText(gameRegistry(), without, "Mini.json", "");
    ASSERT_TRUE(bake.ok) << (bake.problems.empty() ? "" : bake.problems.front());
    // The new key goes last in the component. Its line is indented as far as the old "points" line
    // was, so the same kBakedPoints fits both places.
    EXPECT_EQ(bake.text, replaced(without, "\"distanciadestino\": 15}",
                                  "\"distanciadestino\": 15, \"points\": " + kBakedPoints + "}"));
}

TEST(GpsBake, TheBakedPointsLoadAsTheWaypointsGive) {
    const GpsBake bake = bakeGpsText(gameRegistry(), kScene, "Mini.json", "");
    ASSERT_TRUE(bake.ok);
    EngineOptions options = quietOptions();
    Engine engine(gameRegistry(), options);
    SceneLoader loader(engine.world(), "");
    std::string error;
    ASSERT_TRUE(loader.loadText(bake.text, "Mini.json", error)) << error;
    GPS* gps = engine.world().findFirstComponent<GPS>();
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->points, pointsFromWaypoints(gps->gameObject()));
    // Pins real values, since the line above would also hold for two lists that are wrong alike.
    // The comparison is exact: 0.1 in the text has to read back as the float 0.1f.
    EXPECT_EQ(gps->points[1].position, Vec3(12.5f, 0.0f, 0.1f));
}

// One edit to kScene, `from` into `to`, and a piece of the message it has to cause.
struct BadBake {
    const char* name;
    std::string from, to;
    std::string problem;
};

TEST(GpsBake, AFaultyGraphIsReportedAndNothingIsBaked) {
    // The third case turns the RouteDrawer into a second GPS, which leaves no single component to
    // bake into. The last sends W1's link to an id that no object has, so the fault comes from
    // loading the scene.
    const std::vector<BadBake> cases{
        {"index off its place", "\"index\": 2", "\"index\": 7",
         "Mini.json: GPS object 'GPS', waypoint 2 ('W2'): index 7 does not match its place 2 among the GPS object's children"},
        {"a child without PointEdit", R"("index": 2}]})", R"("index": 2}]}, {"id": "poste", "name": "Poste"})",
         "Mini.json: GPS object 'GPS', waypoint 3 ('Poste'): no PointEdit"},
        {"two GPS components", R"({"type": "RouteDrawer", "larguraLinha": 3})", R"({"type": "GPS", "playerReal": "@carro", "playerIcone": "@carro"})",
         "Mini.json: expected one GPS component written in the file, found 2 in the file and 2 in the loaded scene"},
        {"a scene that does not load", "\"@w0#PointEdit\"", "\"@nada#PointEdit\"", "reference to unknown id 'nada'"},
    };
    for (const BadBake& c : cases) {
        SCOPED_TRACE(c.name);
        const GpsBake bake = bakeGpsText(gameRegistry(), replaced(kScene, c.from, c.to), "Mini.json", "");
        EXPECT_FALSE(bake.ok);
        EXPECT_TRUE(bake.text.empty());
        // The messages are joined because the expected piece may stand in any of them, or be only
        // part of one.
        std::string all;
        for (const std::string& p : bake.problems) all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

// The command line: the file is rewritten on success and left alone on a fault.
class BakeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests need no check of their
        // own for the binary.
        if (!haveGameBinary()) GTEST_SKIP() << kNeedsGameBinary;
    }
    // Hands back the file as it is on disk after the run, and keeps the program's output for
    // output() until the next call overwrites it.
    int bake(const std::string& text, std::string& after) {
        const fs::path file = folder_.write("Mini.json", text);
        const GameRun run = playGame({"--bake-gps", file.string()});
        output_ = run.output;
        after = readFile(file);
        return run.exitCode;
    }
    const std::string& output() const { return output_; }
    TempFolder folder_{"avenida-bake"};
    std::string output_;
};

TEST_F(BakeCommand, WritesTheBakedSceneOrNothing) {
    std::string after;
    EXPECT_EQ(bake(kScene, after), 0) << output();
    EXPECT_EQ(after, replaced(kScene, kOldPoints, kBakedPoints));
    EXPECT_NE(output().find("stored 3 GPS waypoints"), std::string::npos) << output();

    const std::string faulty = replaced(kScene, "\"index\": 1", "\"index\": 5");
    // Exit code 1 stands for a graph with faults; a scene that is not known gives 2, as the next
    // test shows.
    EXPECT_EQ(bake(faulty, after), 1);
    EXPECT_EQ(after, faulty);
    EXPECT_NE(output().find("waypoint 1 ('W1'): index 5 does not match its place 1"), std::string::npos) << output();
    EXPECT_NE(output().find("nothing written"), std::string::npos);
    // A refused bake must not leave this side file beside the scene either.
    EXPECT_FALSE(fs::exists(folder_.path() / "Mini.json.baking"));
}

TEST_F(BakeCommand, AnUnknownSceneIsRefused) {
    EXPECT_EQ(playGame({"--bake-gps", "NoSuchScene"}).exitCode, 2);
}

}  // namespace
}  // namespace av::test

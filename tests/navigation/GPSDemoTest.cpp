// The shipped GPSDemo scene: it passes the contract check, its stored graph is the one its
// waypoints give, and its play script drives the route to the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "navigation/GpsBake.hpp"
#include "platform/io/SceneChecker.hpp"

namespace av {
namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(AVENIDA_SOURCE_DIR) / "scenes";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "avenida-gpsdemo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST(GPSDemo, PassesTheSceneCheck) {
    TempFolder folder;
    fs::copy_file(kScenes / "GPSDemo.json", folder.path / "GPSDemo.json");
    const auto problems = checkScenes(folder.path, fs::path(AVENIDA_SOURCE_DIR) / "config" / "avenida.json");
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(GPSDemo, ItsStoredGraphIsTheOneItsWaypointsGive) {
    const std::string text = readFile(kScenes / "GPSDemo.json");
    const GpsBake bake = bakeGpsText(text, "GPSDemo.json", kScenes / "prefabs");
    ASSERT_TRUE(bake.ok) << (bake.problems.empty() ? "" : bake.problems.front());
    EXPECT_EQ(bake.waypoints, 30u);
    EXPECT_TRUE(bake.text == text) << "run: avenida --bake-gps GPSDemo";
}

TEST(GPSDemo, ThePlayScriptDrivesTheRouteToTheEnd) {
    const char* binary = std::getenv("AVENIDA_BINARY");
    if (!binary) GTEST_SKIP() << "AVENIDA_BINARY is set by CTest";
    TempFolder data;
    const fs::path script = fs::path(AVENIDA_SOURCE_DIR) / "tests" / "navigation" / "GPSDemo.play";
    const fs::path out = data.path / "out.txt";
    const std::string command = std::string(binary) + " --headless --scene GPSDemo --play " + script.string() +
                                " --data-dir " + (data.path / "save").string() + " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = readFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("gps = off, route 1: 29, routes found 2"), std::string::npos) << output;
}

}  // namespace
}  // namespace av

// `avenida --check-scenes`: every shipped scene passes; a folder with a broken scene fails,
// naming scene, object, component and field.
#include "platform/io/SceneChecker.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

// Runs the real binary with `--check-scenes` on temporary folders of scenes, and compares exit
// status and printed lines with what is expected: 0 for a clean check, 1 when a problem is found,
// 2 for a folder that does not exist. The shipped scenes and the table of broken ones also go
// through `checkScenes` directly, so the command and the library are held to the same answer.
// Scene texts come from `sceneWith`, whose fixed line layout lets a case name the line it expects.
const char* kData = R"({"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]})";

std::string sceneWith(const std::string& objects) {
    return std::string(R"({"objects": [)") + "\n  " + kData + ",\n" + objects + "\n]}";
}

TEST(CheckScenes, ShippedScenesPass) {
    const RunResult r = runBinary({"--check-scenes"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Every scene passed the check."), std::string::npos) << r.out;
    EXPECT_TRUE(checkScenes(gameRegistry(), shippedScenes(), shippedConfig()).empty());
}

struct Broken {
    const char* name;
    std::string objects;
    std::vector<const char*> mustName;  // every part the problem line must hold
};

class CheckBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(CheckBroken, FailsNamingSceneObjectComponentAndField) {
    const Broken& c = GetParam();
    TempFolder folder("avenida-check");
    // A valid scene beside the broken one: its reference finds a Text, so a problem naming it
    // would be a false alarm.
    folder.scene("Boa", sceneWith(R"(  {"id": "saldo", "components": [{"type": "Text"}]},
  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]})"));
    folder.scene("Quebrada", sceneWith(c.objects));

    const RunResult r = runBinary({"--check-scenes", "--scenes-dir", folder.path().string()});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const auto problems = lines(r.out);
    // Exactly one line of output: neither a summary nor a follow-on error may be added. It
    // asserts, because `problems[0]` is read next.
    ASSERT_EQ(problems.size(), 1u) << r.out;
    for (const char* part : c.mustName) EXPECT_NE(problems[0].find(part), std::string::npos) << part << " in " << problems[0];
    EXPECT_EQ(r.out.find("'Boa'"), std::string::npos) << "the good scene is not a problem";
    // The same through the library.
    EXPECT_EQ(checkScenes(gameRegistry(), folder.path(), shippedConfig()), problems);
}

// The name becomes part of the test's name, so googletest needs it unique and free of spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBroken,
    ::testing::Values(
        Broken{"DanglingReference",
               R"(  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@ninguem#Text"}]})",
               {"scene 'Quebrada'", "Quebrada.json:3:", "object 'Display'", "component Dinheiro", "field MoneyUI",
                "unknown id 'ninguem'"}},
        Broken{"UnknownField",
               R"(  {"id": "saldo", "components": [{"type": "Text"}]},
  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text", "MoneyUX": 1}]})",
               {"scene 'Quebrada'", "Quebrada.json:4:", "object 'Display'", "Dinheiro", "field 'MoneyUX'"}},
        Broken{"EmptyRequiredReference",
               R"(  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": null}]})",
               {"scene 'Quebrada'", "object 'Display'", "component Dinheiro", "field MoneyUI", "missing reference"}},
        Broken{"ReferenceLeftOut", R"(  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro"}]})",
               {"scene 'Quebrada'", "object 'Display'", "component Dinheiro", "field MoneyUI", "missing reference"}},
        Broken{"EmptyReferenceOfAnotherComponent",
               R"(  {"id": "m", "components": [{"type": "Menu"}]},
  {"id": "s", "name": "Painel", "components": [{"type": "codigodinheiro", "texto": null, "canvas": "@m"}]})",
               {"scene 'Quebrada'", "object 'Painel'", "component codigodinheiro", "field texto", "missing reference"}}),
    [](const ::testing::TestParamInfo<Broken>& info) { return info.param.name; });

TEST(CheckScenes, ASceneWithoutDataCannotStartARun) {
    TempFolder folder("avenida-check");
    folder.scene("Vazia", R"({"objects": [{"id": "a"}]})");
    const RunResult r = runBinary({"--check-scenes", "--scenes-dir", folder.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("scene 'Vazia'"), std::string::npos) << r.out;
    // The quotes are part of the search, so the message must quote the missing name.
    EXPECT_NE(r.out.find("\"DATA\""), std::string::npos) << r.out;
}

TEST(CheckScenes, AnEmptyFolderFails) {
    TempFolder folder("avenida-check");
    const RunResult r = runBinary({"--check-scenes", "--scenes-dir", folder.path().string()});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no scenes"), std::string::npos) << r.out;
}

TEST(CheckScenes, AMissingFolderIsAnUsageError) {
    const RunResult r = runBinary({"--check-scenes", "--scenes-dir", "/nonexistent/avenida-scenes"});
    // Status 2 keeps a wrong path apart from a folder that was read and found at fault, which
    // gives 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
}

}  // namespace
}  // namespace av::test

// Deeply nested files: refused with file, line and the limit, never a crash of the loader or
// the checker; and the located JSON keeps memory in proportion to the file.
#include "platform/io/LocatedJson.hpp"
#include "platform/io/SceneChecker.hpp"
#include "platform/io/SceneLoader.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/GameRegistry.hpp"
#include "support/PrintTo.hpp"

namespace av::test {
namespace {

const char* kDataObject = R"({"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]})";

// An object with `depth` levels of children below it, one a line.
std::string nestedChildren(int depth) {
    std::string text = std::string("{\"objects\": [\n") + kDataObject + ",\n";
    for (int i = 0; i < depth; ++i) text += "{\"id\": \"o" + std::to_string(i) + "\", \"children\": [\n";
    text += "{\"id\": \"folha\"}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "\n]}";
}

// A text field given arrays in arrays, `depth` deep, all on the third line.
std::string nestedText(int depth) {
    return std::string("{\"objects\": [\n") + kDataObject + ",\n{\"id\": \"t\", \"components\": [{\"type\": \"Text\", \"text\": " +
           std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') + "}]}\n]}";
}

struct Deep {
    const char* name;
    std::string text;
    int line;  // where the nesting passes the limit
};

class DeepFiles : public ::testing::TestWithParam<Deep> {};

TEST_P(DeepFiles, TheLoaderRefusesThemNamingFileLineAndLimit) {
    TempFolder folder("avenida-deep");
    const fs::path file = folder.scene("Funda", GetParam().text);
    auto engine = makeEngine(folder.path());
    SceneLoader loader(engine->world(), folder.path() / "prefabs");
    std::string error;
    ASSERT_FALSE(loader.loadFile(file, error));
    EXPECT_EQ(error, file.string() + ":" + std::to_string(GetParam().line) + ": nested deeper than 100 levels");
    EXPECT_EQ(engine->world().objectCount(), 0u);
}

TEST_P(DeepFiles, TheCheckerReportsThemAsOneProblem) {
    TempFolder folder("avenida-deep");
    const fs::path file = folder.scene("Funda", GetParam().text);
    const auto problems = checkScenes(gameRegistry(), folder.path(), shippedConfig());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("scene 'Funda': " + file.string() + ":"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("nested deeper than 100 levels"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, DeepFiles,
                         ::testing::Values(Deep{"TenThousandLevelsOfChildren", nestedChildren(10000), 3 + 49},
                                           Deep{"ATextOfArraysFiveThousandDeep", nestedText(5000), 3}),
                         [](const ::testing::TestParamInfo<Deep>& info) { return info.param.name; });

TEST(Nesting, UpToTheLimitParsesAndOneLevelMoreDoesNot) {
    LocatedJson doc;
    std::string error;
    const int limit = LocatedJson::kMaxDepth;
    EXPECT_TRUE(parseLocatedJson(std::string(limit, '[') + std::string(limit, ']'), "a.json", doc, error)) << error;
    EXPECT_FALSE(parseLocatedJson(std::string(limit + 1, '[') + std::string(limit + 1, ']'), "a.json", doc, error));
    EXPECT_EQ(error, "a.json:1: nested deeper than 100 levels");
    // Objects count as levels as arrays do.
    std::string objects;
    for (int i = 0; i <= limit; ++i) objects += "{\"a\":";
    objects += "1" + std::string(limit + 1, '}');
    EXPECT_FALSE(parseLocatedJson(objects, "b.json", doc, error));
    EXPECT_EQ(error, "b.json:1: nested deeper than 100 levels");
}

TEST(Nesting, LinesOfDeepValuesCostAboutWhatTheirTextDoes) {
    // Near the limit, ten thousand values: a whole pointer kept for each would be 200 bytes a value.
    const int depth = LocatedJson::kMaxDepth - 1;
    std::string text = std::string(depth, '[') + "\n";
    for (int i = 0; i < 10000; ++i) text += i ? ",1" : "1";
    text += "\n" + std::string(depth, ']');
    LocatedJson doc;
    std::string error;
    ASSERT_TRUE(parseLocatedJson(text, "wide.json", doc, error)) << error;
    size_t keyBytes = 0;
    for (const auto& [key, node] : doc.children) keyBytes += key.size();
    EXPECT_LT(keyBytes, 4 * text.size());
    std::string deepest;
    for (int i = 1; i < depth; ++i) deepest += "/0";
    EXPECT_EQ(doc.lineOf(deepest + "/9999"), 2);
    EXPECT_EQ(doc.lineOf(deepest), 1);  // an array's line is where it opens
    EXPECT_EQ(doc.lineOf(deepest + "/99999"), 1);  // no such value: its nearest parent
}

}  // namespace
}  // namespace av::test

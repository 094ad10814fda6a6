// The car catalogue: the shipped file describes every garage car once, and a broken file is
// refused with one reason naming what is wrong.
#include <gtest/gtest.h>

#include <set>

#include "garage/CarCatalogue.hpp"

namespace av {
namespace {

// The path is built from AVENIDA_SOURCE_DIR, so the test reads the file in the source tree
// whatever folder it is run from.
const std::filesystem::path kShipped = std::filesystem::path(AVENIDA_SOURCE_DIR) / "config" / "carros.json";

TEST(CarCatalogue, ShippedFileDescribesTwentyFiveDistinctCars) {
    CarCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.load(kShipped, error)) << error;
    ASSERT_EQ(catalogue.count(), 25);
    // Sets drop duplicates, so two cars sharing a name, a key or a look leave that set at 24 or
    // fewer and fail the counts below.
    std::set<std::string> names, keys, looks;
    for (int p = 0; p < catalogue.count(); ++p) {
        const CarDescription& car = *catalogue.car(p);
        ASSERT_NE(catalogue.bodyType(car.bodyType), nullptr) << car.name;
        names.insert(car.name);
        keys.insert(car.boxKey);
        // What a player tells cars apart by: the body and the paint.
        looks.insert(car.bodyType + " " + std::to_string(car.colour.r) + std::to_string(car.colour.g) +
                     std::to_string(car.colour.b));
    }
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(keys.size(), 25u) << "each car keeps its own sound box";
    EXPECT_EQ(looks.size(), 25u);
    EXPECT_EQ(catalogue.car(0)->videos, 0) << "car 1 is always owned";
    // Valid indexes run from 0 to 24. One step outside at either end gives null, neither wrapping
    // round nor giving the nearest car.
    EXPECT_EQ(catalogue.car(25), nullptr);
    EXPECT_EQ(catalogue.car(-1), nullptr);
    // The freight truck is a vehicle of its own, heavier than any car, and never in the garage.
    const CarDescription* truck = catalogue.workVehicle("caminhao");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->bodyType, "caminhao");
    ASSERT_NE(catalogue.bodyType("caminhao"), nullptr);
    for (int p = 0; p < catalogue.count(); ++p) {
        // The limit is taken against each car in turn, so the truck must weigh more than twice the
        // heaviest one.
        EXPECT_GT(truck->mass, catalogue.car(p)->mass * 2) << catalogue.car(p)->name;
        EXPECT_NE(catalogue.car(p)->bodyType, "caminhao");
    }
    // A name that is no work vehicle's gives null, not some default vehicle.
    EXPECT_EQ(catalogue.workVehicle("hatch"), nullptr);
}

TEST(CarCatalogue, BrokenFilesAreRefusedWithTheirReason) {
    // A valid body type without the outer braces. Each case wraps it in its own braces and adds
    // one broken part, so the refusal can only come from that part.
    const std::string body = R"("carrocerias": {"hatch": {"corpo": [1, 1, 4], "alturaCorpo": 0.5, "cabine": [1, 1, 2], "posicaoCabine": [0, 1, 0]}})";
    struct Case {
        const char* what;
        std::string text;
        // A piece of the expected message, not all of it. The deck lid case, for example, puts the
        // lid 0.6 above the belt of a cabin only 0.5 tall, and must be told that "tampaBaixa" is
        // the value at fault.
        const char* reason;
    } cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"no body types", R"({"carros": []})", "no \"carrocerias\""},
        {"no cars", "{" + body + "}", "no \"carros\" list"},
        {"unknown body", "{" + body + R"(, "carros": [{"nome": "A", "carroceria": "van", "cor": "#ffffff"}]})", "car 1 (A) names no known"},
        {"bad colour", "{" + body + R"(, "carros": [{"nome": "A", "carroceria": "hatch", "cor": "red"}]})", "car 1 (A) needs \"cor\""},
        {"bad mass", "{" + body + R"(, "carros": [{"nome": "A", "carroceria": "hatch", "cor": "#ff0000", "massa": 0}]})", "\"massa\" above 0"},
        {"deck lid over the roof", R"({"carrocerias": {"seda": {"corpo": [1, 1, 4], "alturaCorpo": 0.5, "cabine": [1, 0.5, 2], "posicaoCabine": [0, 1, 0], "tampaBaixa": 0.6}}, "carros": []})",
         "\"tampaBaixa\" is not a height"},
        {"bad size", R"({"carrocerias": {"hatch": {"corpo": [1, 1]}}, "carros": []})", "body type \"hatch\" needs"},
        {"work vehicles not by name", "{" + body + R"(, "carros": [], "veiculosDeTrabalho": []})", "\"veiculosDeTrabalho\" is not"},
        {"work vehicle's unknown body", "{" + body + R"(, "carros": [], "veiculosDeTrabalho": {"caminhao": {"nome": "T", "carroceria": "bau", "cor": "#ffffff"}}})",
         "work vehicle \"caminhao\" (T) names no known"},
    };
    for (const Case& c : cases) {
        // A new catalogue for each case, so the count of 0 at the end speaks for this text alone.
        CarCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.parse(c.text, "carros.json", error)) << c.what;
        // The message must also start from the file name handed to parse, so that whoever reads it
        // knows which file to open.
        EXPECT_NE(error.find("carros.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(catalogue.count(), 0) << c.what;
    }
}

TEST(CarCatalogue, HexColours) {
    Vec4 c;
    EXPECT_TRUE(parseHexColour("#ff8000", c));
    // Hex 80 is 128, hence 128 / 255 for green. Six digits carry no alpha, and it comes out as 1.
    EXPECT_EQ(c, Vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_TRUE(parseHexColour("#00000080", c));
    // With eight digits the last pair is the alpha.
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    for (const char* bad : {"", "ff8000", "#ff80", "#gg8000"}) EXPECT_FALSE(parseHexColour(bad, c)) << bad;
}

}  // namespace
}  // namespace av

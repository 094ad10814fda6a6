// The shipped wheel models as the generators make them: four wheels a car on a software
// renderer, so each keeps to a triangle budget, and the rim's design is on the face the
// player sees, never on the one towards the car.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/gl/MeshData.hpp"
#include "platform/render/models/WheelShapes.hpp"
#include "support/TempFolder.hpp"

namespace av::test {
namespace {

// A whole wheel: tyre, the rim's dark inside and its design.
constexpr size_t kTrianglesAWheel = 400;

nlohmann::json wheelsPrefab() {
    std::ifstream in(shippedScenes() / "prefabs" / "CarroRodas.json");
    return nlohmann::json::parse(in);
}

std::string modelOf(const nlohmann::json& o) {
    for (const auto& c : o["components"])
        if (c.value("type", "") == "MeshShape") return c.value("model", "");
    return "";
}

// The objects of the places of the four wheels (DireitaFrente ...).
std::vector<nlohmann::json> places(const nlohmann::json& prefab) {
    std::vector<nlohmann::json> out;
    for (const auto& o : prefab["objects"][0]["children"])
        if (o.value("id", "") != "materiais") out.push_back(o);
    return out;
}

TEST(WheelShapesTest, EachModelKeepsToItsTriangleBudgetWithItsDesignOnTheFaceOnShow) {
    models::registerWheelShapes();
    const auto prefab = wheelsPrefab();
    const auto front = places(prefab).at(0);
    ASSERT_EQ(front["children"].size(), 14u);
    size_t all = 0;
    for (const auto& wheel : front["children"]) {
        SCOPED_TRACE(wheel["name"].get<std::string>());
        size_t triangles = 0;
        std::string line = wheel["name"].get<std::string>() + ":";
        std::vector<std::string> parts = {modelOf(wheel)};
        for (const auto& child : wheel["children"]) parts.push_back(modelOf(child));
        for (const std::string& name : parts) {
            const auto mesh = ModelLibrary::find(name);
            ASSERT_TRUE(mesh && !mesh->empty()) << name;
            triangles += mesh->indices.size() / 3;
            line += " " + name.substr(0, name.find(':')) + " " + std::to_string(mesh->indices.size() / 3);
            if (name.rfind("aro:", 0) != 0) continue;
            // The rim's face looks out along +x, its lip's inside and its spokes' sides across.
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const Vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
                           c = mesh->vertices[mesh->indices[i + 2]].position;
                const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
                ASSERT_GT(n.x, -0.2f) << name << " triangle " << i / 3 << " faces the car";
            }
        }
        std::cout << line << " = " << triangles << "\n";
        EXPECT_LE(triangles, kTrianglesAWheel);
        all += triangles;
    }
    std::cout << "four wheels of each model: " << 4 * all / 14 << " triangles on average\n";
}

// The design is on the meshes' +x face: the wheels of the car's left side are turned round
// so that theirs looks out to the left.
TEST(WheelShapesTest, TheWheelsOfTheLeftSideAreTurnedToShowTheirFace) {
    for (const auto& place : places(wheelsPrefab())) {
        const float side = place["transform"]["position"][0].get<float>();
        for (const auto& wheel : place["children"]) {
            const auto& t = wheel["transform"];
            const float turned = t.contains("rotation") ? t["rotation"][1].get<float>() : 0.0f;
            const float shown = std::cos(glm::radians(turned));  // where the +x face looks, along the car's x
            EXPECT_GT(shown * side, 0.0f) << wheel["name"] << " shows its face towards the car";
        }
    }
}

}  // namespace
}  // namespace av::test

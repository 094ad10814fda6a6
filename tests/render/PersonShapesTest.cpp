// The driver as the shipped prefab builds him: the biggest meshes of a frame on a software
// renderer are the people, so a person keeps to a triangle budget, his head to a smaller one.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/gl/MeshData.hpp"
#include "platform/render/models/PersonShapes.hpp"
#include "support/TempFolder.hpp"

namespace av::test {
namespace {

constexpr size_t kTrianglesAPerson = 1000;
constexpr size_t kTrianglesAHead = 400;  // with its eyes

// The triangles of an object and its children: the generated parts, and the accessories' boxes.
size_t triangles(const nlohmann::json& o) {
    size_t n = 0;
    for (const auto& c : o.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "MeshShape") continue;
        const std::string shape = c.value("shape", "");
        if (shape == "box") {
            n += 12;
            continue;
        }
        EXPECT_EQ(shape, "model") << o.value("id", "") << ": the quality's round shapes are too fine for a person";
        const auto mesh = ModelLibrary::find(c.value("model", ""));
        EXPECT_TRUE(mesh && !mesh->empty()) << c.value("model", "");
        if (mesh) n += mesh->indices.size() / 3;
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) n += triangles(child);
    return n;
}

TEST(PersonShapesTest, TheDriverKeepsToItsTriangleBudget) {
    models::registerPersonShapes();
    std::ifstream in(shippedScenes() / "prefabs" / "Motorista.json");
    const auto prefab = nlohmann::json::parse(in);
    size_t person = 0, head = 0;
    for (const auto& o : prefab["objects"][0]["children"]) {
        if (o.value("id", "") == "recursos") continue;
        const size_t n = triangles(o);
        std::cout << o.value("id", "") << " " << n << "\n";
        person += n;
        if (o.value("id", "") == "cabeca") head = n;
    }
    std::cout << "driver " << person << " triangles, head " << head << "\n";
    EXPECT_GT(head, 100u);
    EXPECT_LE(head, kTrianglesAHead);
    EXPECT_LE(person, kTrianglesAPerson);
}

}  // namespace
}  // namespace av::test

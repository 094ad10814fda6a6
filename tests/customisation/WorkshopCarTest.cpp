// The workshop's bay cars are shaped as cars of the catalogue: bay 1 the car in use, following
// it when it changes, bay 2 the second car of the garage, whose sound box the bay sells.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "garage/SelectionCar.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

std::string bodyModel(Engine& engine, const std::string& car) {
    GameObject* body = object(engine, car).findChild("Carroceria");
    const auto* shape = body ? body->getComponent<MeshShape>() : nullptr;
    return shape && shape->shape == MeshKind::Model ? shape->model : "";
}

TEST(WorkshopCar, TheBaysShowTheCarInUseAndTheSecondCarShaped) {
    struct Restore {
        int was = SelectionCar::carroatual;
        ~Restore() { SelectionCar::carroatual = was; }
    } restore;
    SelectionCar::carroatual = 4;
    auto engine = makeEngine(shippedScenes());
    std::ifstream in(std::string(AVENIDA_SOURCE_DIR) + "/tests/customisation/OficinaTeste.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(loadText(*engine, text.str(), error, "OficinaTeste.json", shippedScenes() / "prefabs")) << error;
    frames(*engine, 2);
    EXPECT_EQ(bodyModel(*engine, "Carro1").rfind("carro/esportivo", 0), 0u) << bodyModel(*engine, "Carro1");
    EXPECT_EQ(bodyModel(*engine, "Carro2").rfind("carro/seda", 0), 0u) << bodyModel(*engine, "Carro2");
    // The roof is painted with the car's own paint, which the workshop's paint panel works.
    const GameObject* roof = object(*engine, "Carro1").findChild("Cabine")->findChild("Teto");
    ASSERT_NE(roof, nullptr);
    const Material* paint = object(*engine, "Carro1").findChild("Carroceria")->getComponent<Renderer>()->drawnMaterial();
    EXPECT_EQ(roof->getComponent<Renderer>()->drawnMaterial(), paint);
    SelectionCar::carroatual = 0;
    frames(*engine, 2);
    EXPECT_EQ(bodyModel(*engine, "Carro1").rfind("carro/hatch", 0), 0u) << bodyModel(*engine, "Carro1");
    EXPECT_EQ(bodyModel(*engine, "Carro2").rfind("carro/seda", 0), 0u);
}

}  // namespace
}  // namespace av::test

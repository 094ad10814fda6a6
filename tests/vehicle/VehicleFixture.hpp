#pragma once
// The shipped town car (scenes/prefabs/CarroCidade.json) on a flat ground, headless, with the
// real physics world: a small scene of N cars placed side by side and the CarInUse chooser.
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/PrintTo.hpp"

namespace av::test {

// Ground, the chooser, then `cars` cars 6 m apart along X, hidden until chosen. The ground is
// a triangle mesh, as in the town: Bullet's rays against a box hundreds of metres wide come
// back a few millimetres off, which keeps a car on it trembling.
inline std::string drivingScene(int cars, const std::string& extra = "") {
    std::ostringstream s;
    s << R"({"objects": [
  {"id": "chao", "name": "Chao", "components": [{"type": "MeshShape", "shape": "plane", "size": [600, 1, 600]}, {"type": "MeshCollider"}]},
  {"id": "uso", "name": "CarroEmUso", "components": [{"type": "CarInUse", "cars": [)";
    for (int i = 0; i < cars; ++i) s << (i ? ", " : "") << "\"@c" << i << "\"";
    s << R"(], "cameras": [)";
    for (int i = 0; i < cars; ++i) s << (i ? ", " : "") << "\"@c" << i << "/cameras\"";
    s << R"(], "controls": [)";
    for (int i = 0; i < cars; ++i) s << (i ? ", " : "") << "\"@c" << i << "/controles\"";
    s << "]}]}";
    for (int i = 0; i < cars; ++i)
        s << ",\n  {\"id\": \"c" << i << "\", \"prefab\": \"CarroCidade\", \"name\": \"Carro" << i
          << "\", \"active\": false, \"transform\": {\"position\": [" << 6 * i << ", 0, 0]}}";
    s << extra << "\n]}";
    return s.str();
}

class DrivingTest : public EngineTest {
public:
    static constexpr int kFramesPerSecond = 60;

    TempFolder folder{"avenida-vehicle"};
    std::unique_ptr<Engine> engine = makeEngine(folder.path());

    // Loads the scene (the shipped car prefab) and lets the cars settle for two seconds.
    void load(int cars = 1, const std::string& extra = "") {
        std::string error;
        ASSERT_TRUE(loadText(*engine, drivingScene(cars, extra), error, "driving.json", shippedScenes() / "prefabs")) << error;
        seconds(2.0f);
    }
    void seconds(float s) { frames(*engine, static_cast<int>(s * kFramesPerSecond + 0.5f)); }
    CarController& car() {
        CarController* c = CarInUse::current(*engine);
        if (!c) throw std::runtime_error("no car in use");
        return *c;
    }
    Vec3 position() { return car().transform().position(); }
    PhysicsSystem& physics() { return PhysicsSystem::of(*engine); }
};

}  // namespace av::test

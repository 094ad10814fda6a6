// One headless frame of the shipped town (scenes/Cidade.json): every component's steps and
// the physics world, against the 60 fps budget of 16.7 ms, and how it grows with extra cars
// driving about (each a whole CarroCidade: body, four wheels, cameras, controls).
//
// A 1/60 s frame holds 0 or 1 physics steps of 0.02 s (5 in every 6 frames hold one), so the
// figures are averages over many frames. "physics_us" is the share spent in the physics
// system's steps (bodies kept in line with the scene, the Bullet step, poses written back and
// trigger calls); "logic_us" is the rest of the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetUs = 1e6 / 60.0;

// The extra cars circle on a field of their own east of the town, 25 m apart, so that they
// keep moving for as long as the bench runs without running into the town or each other.
std::string extraCars(int count) {
    std::ostringstream s;
    s << R"({"objects": [{"id": "campo", "name": "CampoDeTestes", "transform": {"position": [600, 0, 0]}, "components": [
        {"type": "MeshShape", "shape": "plane", "size": [400, 1, 400]}, {"type": "MeshCollider"}]})";
    for (int i = 0; i < count; ++i) {
        const int row = i / 8, column = i % 8;
        s << ",\n{\"id\": \"extra" << i << "\", \"prefab\": \"CarroCidade\", \"name\": \"CarroExtra" << i
          << "\", \"transform\": {\"position\": [" << 500 + 25 * column << ", 0, " << -100 + 25 * row << "]},"
          << " \"overrides\": {\"carro#CarController\": {\"keyboard\": false}}}";
    }
    s << "]}";
    return s.str();
}

struct Town {
    explicit Town(int extra) {
        av::resetSharedState();
        av::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<av::Engine>(options);
        if (!engine->scenes().loadNow("Cidade")) std::abort();
        std::string error;
        av::SceneLoader loader(engine->world(), engine->scenes().folder() / "prefabs");
        std::vector<av::GameObject*> made;
        if (extra > 0 && !loader.loadText(extraCars(extra), "extra-cars.json", error, &made)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        for (int i = 0; i < 60; ++i) engine->frame(kFrame);
        for (av::GameObject* o : made)
            if (auto* car = o->getComponent<av::CarController>()) car->hold(0.35f, 0.6f);
        // Up to speed on their circles before the clock starts.
        for (int i = 0; i < 300; ++i) engine->frame(kFrame);
        physics = &av::PhysicsSystem::of(*engine);
    }
    std::unique_ptr<av::Engine> engine;
    av::PhysicsSystem* physics = nullptr;
};

void TownFrame(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    Town town(extra);
    const double physicsBefore = town.physics->stepSeconds();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) town.engine->frame(kFrame);
    const double totalUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count() / state.iterations();
    const double physicsUs = (town.physics->stepSeconds() - physicsBefore) * 1e6 / state.iterations();
    state.counters["extra_cars"] = extra;
    state.counters["bodies"] = static_cast<double>(town.physics->bodyCount());
    state.counters["physics_us"] = physicsUs;
    state.counters["logic_us"] = totalUs - physicsUs;
    state.counters["of_budget_%"] = 100.0 * totalUs / kBudgetUs;
    state.counters["objects"] = static_cast<double>(town.engine->world().objectCount());
}

BENCHMARK(TownFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// One headless frame of the shipped town (scenes/Cidade.json): every component's steps and
// the physics world, against the 60 fps budget of 16.7 ms, and how it grows with extra cars
// driving about.
//
//   TownFrame/N          N extra whole CarroCidade cars: body, doors, physics wheels, the
//                        fourteen wheel models, the stereo with its music and speaker cones,
//                        the driver, cameras and controls
//   TownFrameBareCars/N  the same cars with the wheel models, the stereo and the driver
//                        switched off: what driving about costs by itself
//
// `bench_town --frames F --cars N [--bare]` runs just F frames of one town, for counting
// instructions, which a loaded machine does not blur:
//   valgrind --tool=callgrind --instr-atstart=no bench_town --frames 600 --cars 10
// counts only those F frames (not the loading and the warming up).
//
// Like the town's own car, each extra car's grille has a shine slider to show its metallic
// value on. None of them is the car in use, so their cameras and speaker cones rest.
//
// A 1/60 s frame holds 0 or 1 physics steps of 0.02 s (5 in every 6 frames hold one), so the
// figures are averages over many frames. "physics_us" is the share spent in the physics
// system's steps (bodies kept in line with the scene, the Bullet step, poses written back and
// trigger calls); "logic_us" is the rest of the frame.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "support/GameRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetUs = 1e6 / 60.0;

// Whole-frame microseconds by (bare cars, extra cars), for the summary: the fastest of the
// repetitions, each a town of its own, since on a shared machine a run is only ever slowed.
std::map<std::pair<bool, int>, double> frameUs;

// The extra cars circle on a field of their own east of the town, 25 m apart, so that they
// keep moving for as long as the bench runs without running into the town or each other.
std::string extraCars(int count, bool bare) {
    std::ostringstream s;
    s << R"({"objects": [{"id": "campo", "name": "CampoDeTestes", "transform": {"position": [600, 0, 0]}, "components": [
        {"type": "MeshShape", "shape": "plane", "size": [400, 1, 400]}, {"type": "MeshCollider"}]},
        {"id": "brilho", "name": "SliderBrilhoExtras", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1}]})";
    const char* switchedOff = bare ? R"(, "rodas": {"active": false}, "som": {"active": false}, "musica": {"active": false},)"
                                     R"( "motorista": {"active": false})"
                                   : "";
    for (int i = 0; i < count; ++i) {
        const int row = i / 8, column = i % 8;
        s << ",\n{\"id\": \"extra" << i << "\", \"prefab\": \"CarroCidade\", \"name\": \"CarroExtra" << i
          << "\", \"transform\": {\"position\": [" << 500 + 25 * column << ", 0, " << -100 + 25 * row << "]},"
          << " \"overrides\": {\"carro#CarController\": {\"keyboard\": false},"
          << " \"grade#BrilhoMaterial\": {\"slidermetalico\": \"@brilho#Slider\"}" << switchedOff << "}}";
    }
    s << "]}";
    return s.str();
}

struct Town {
    Town(int extra, bool bare) {
        av::resetSharedState();
        av::EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<av::Engine>(av::gameRegistry(), options);
        if (!engine->scenes().loadNow("Cidade")) std::abort();
        std::string error;
        av::SceneLoader loader(engine->world(), engine->scenes().folder() / "prefabs");
        std::vector<av::GameObject*> made;
        if (extra > 0 && !loader.loadText(extraCars(extra, bare), "extra-cars.json", error, &made)) {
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

void Frames(benchmark::State& state, bool bare) {
    const int extra = static_cast<int>(state.range(0));
    Town town(extra, bare);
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
    // Steps that fail by the failure convention (a missing reference) throw every frame.
    state.counters["failing_steps"] = static_cast<double>(town.engine->failures().distinctFailures());
    const auto [slot, first] = frameUs.try_emplace({bare, extra}, totalUs);
    if (!first) slot->second = std::min(slot->second, totalUs);
}

void TownFrame(benchmark::State& state) { Frames(state, false); }
void TownFrameBareCars(benchmark::State& state) { Frames(state, true); }

BENCHMARK(TownFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(TownFrameBareCars)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

// Just `frames` frames of one town, counted by callgrind when it runs under it.
int countedFrames(int frames, int cars, bool bare) {
    Town town(cars, bare);
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) town.engine->frame(kFrame);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%d frames, %d extra %s cars, %zu objects\n", frames, cars, bare ? "bare" : "whole",
                town.engine->world().objectCount());
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--frames" && std::string(argv[3]) == "--cars")
        return countedFrames(std::atoi(argv[2]), std::atoi(argv[4]), argc >= 6 && std::string(argv[5]) == "--bare");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!frameUs.count({false, 0})) return 0;
    const double town = frameUs[{false, 0}];
    std::printf("\nfastest of each benchmark's repetitions:\n");
    std::printf("headless Cidade frame: %.1f us (goal <= 50 us: %s)\n", town, town <= 50.0 ? "met" : "MISSED");
    for (const auto& [key, us] : frameUs) {
        const auto [bare, extra] = key;
        if (extra == 0) continue;
        const double perCar = (us - town) / extra;
        std::printf("  %2d extra %s cars: %.1f us a frame, %.2f us per car (goal <= 3 us: %s)\n", extra,
                    bare ? "bare " : "whole", us, perCar, perCar <= 3.0 ? "met" : "MISSED");
    }
    return 0;
}

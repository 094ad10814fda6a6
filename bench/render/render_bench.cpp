// The frame of a town in view, drawn by the GL renderer at 1280x720 (llvmpipe under SDL's
// offscreen driver when there is no display), at each graphics quality level, beside the
// headless frame of the same scene (null renderer), against the 60 fps budget of 16.7 ms.
//
// WindowedFrame/N is a whole engine frame at level N, finished on the GPU (glFinish), so it
// counts gathering, culling, drawing both cameras, the widgets and the swap, unpaced: the
// frame's own cost, not the 60 fps the game's scenes ask for. HeadlessFrame is
// the same frame with nothing drawn. The Cidade pair does the same with the game's own driving
// scene, its cars, physics, GPS and widgets included. Pass --pictures DIR to also write one
// picture a level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "TownScene.hpp"
#include "platform/app/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Polyline.hpp"
#include "platform/render/gl/Gl.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/window/WindowedLoop.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "support/GameRegistry.hpp"
#include "platform/window/WindowedGame.hpp"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMs = 1000.0 / 60.0;
// A frame rate no frame reaches: the pacer never sleeps, and vsync is off.
constexpr int kUnpaced = 1000000;
std::string picturesFolder;

struct Town {
    // The generated town, or the game's own driving scene (Cidade, with its cars, physics and GPS).
    Town(bool windowed, bool shipped) {
        char pattern[] = "/tmp/avenida-town-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        folder = pattern;
        if (!shipped) objects = av::bench::writeTownScene(folder);
        av::resetSharedState();
        av::EngineOptions options;
        options.echoLog = false;
        options.headless = !windowed;
        options.sceneFolder = shipped ? fs::path(AVENIDA_SOURCE_DIR) / "scenes" : folder;
        engine = std::make_unique<av::Engine>(av::gameRegistry(), options);
        if (windowed) {
            av::WindowedSettings settings;
            loop = av::openGameWindow(*engine, settings);
            if (!loop) {
                std::fprintf(stderr, "no window: %s\n", engine->log().lines().back().c_str());
                std::exit(1);
            }
        }
        if (!engine->scenes().loadNow("Cidade")) {
            loaded = false;
            return;
        }
        if (shipped) objects = static_cast<int>(engine->world().objectCount());
        // The GPS route on the map: layer 10, flat, as the route drawer makes it.
        route = std::make_unique<av::Material>("Rota", *av::Shader::find("Unlit"));
        route->setColor({0.1f, 0.5f, 1.0f, 1.0f});
        av::GameObject& o = engine->world().createObject("RotaGPS");
        o.setLayer(10);
        o.transform().setEulerAngles({90, 0, 0});
        auto& line = o.addComponent<av::Polyline>();
        line.setWidthCurve(av::Curve{av::Keyframe{0, 3}, av::Keyframe{1, 3}});
        line.setMaterial(av::Ref<av::Material>(route.get()));
        line.setCornerVertices(4);
        line.setCapVertices(4);
        line.setAlignment(av::PolylineAlignment::TransformZ);
        line.setPoints({{-6.5f, 0.05f, -168}, {-6.5f, 0.05f, -60}, {45.5f, 0.05f, -60}, {45.5f, 0.05f, 40}});
        for (int i = 0; i < 10; ++i) engine->frame(1.0f / 60.0f);
    }
    ~Town() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    bool loaded = true;
    int objects = 0;
    std::unique_ptr<av::Engine> engine;
    std::unique_ptr<av::Material> route;
    av::WindowedLoop* loop = nullptr;
};

// CPU time of every thread of the process (llvmpipe draws on threads of its own): the work
// a frame takes, which other programs on the machine do not stretch as they stretch wall time.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds a frame, the share of the 60 fps budget they take, and the CPU time of all threads.
void report(benchmark::State& state, std::chrono::steady_clock::time_point start, double cpuStart, int objects) {
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    state.counters["frame_ms"] = ms;
    state.counters["all_threads_cpu_ms"] = (processCpuMs() - cpuStart) / frames;
    state.counters["of_budget"] = ms / kBudgetMs;
    state.counters["objects"] = objects;
}

Town& windowedTown(bool shipped) {
    static Town generated(true, false);
    if (!shipped) return generated;
    static Town game(true, true);
    return game;
}

void windowedFrame(benchmark::State& state, bool shipped) {
    Town& town = windowedTown(shipped);
    if (!town.loaded) {
        state.SkipWithError("the scene Cidade did not load");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    town.engine->application().setQualityLevel(level);
    // The frame's own cost: no pacing to the scene's frame rate (Cidade asks for 60 fps) and no
    // wait for the display.
    town.engine->application().setTargetFrameRate(kUnpaced);
    for (int i = 0; i < 5; ++i) town.engine->frame(1.0f / 60.0f);  // targets resized before timing
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        town.engine->frame(1.0f / 60.0f);
        glFinish();
    }
    report(state, start, cpuStart, town.objects);
    const auto& stats = town.loop->renderer().stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_casters"] = stats.shadowCasters;
    if (!picturesFolder.empty())
        av::screenshotNow(*town.engine, fs::path(picturesFolder) /
                                            ((shipped ? "cidade-level" : "town-level") + std::to_string(level) + ".png"));
}

void WindowedFrame(benchmark::State& state) { windowedFrame(state, false); }
BENCHMARK(WindowedFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void HeadlessFrame(benchmark::State& state) {
    static Town town(false, false);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    for (auto _ : state) town.engine->frame(1.0f / 60.0f);
    report(state, start, cpuStart, town.objects);
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void CidadeWindowedFrame(benchmark::State& state) { windowedFrame(state, true); }
BENCHMARK(CidadeWindowedFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void CidadeHeadlessFrame(benchmark::State& state) {
    static Town town(false, true);
    if (!town.loaded) {
        state.SkipWithError("the scene Cidade did not load");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    for (auto _ : state) town.engine->frame(1.0f / 60.0f);
    report(state, start, cpuStart, town.objects);
}
BENCHMARK(CidadeHeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Without a display, draw on SDL's offscreen driver (EGL on llvmpipe).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--pictures") == 0) {
            picturesFolder = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

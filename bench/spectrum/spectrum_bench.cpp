// The bass visualiser's frame against one plain FFT of the same size.
//
// A frame advances the mixer by 1/60 s with the bass track playing and then reads the
// spectrum of that player 200 times at 1024 bins, as a visualiser scanning 100 bands that
// reads twice per band does. The spectrum is computed once per block of new output, so the
// frame should cost little more than one 2048-point real FFT; the goal is under two.
// VisualiserFrame copies the 1024 bins out on every read (getSpectrum into the caller's
// vector); VisualiserFrameInPlace reads the cached bins where they are (spectrum()). The
// copies alone are 200 × 4 KB a frame, about one FFT's worth of memory traffic.
// SomGraveObjFrame is the real thing: a headless engine frame of a scene holding the stereo
// and one SomGraveObj with its defaults (100 bands, a second read of each band it keeps), so
// it counts the scheduler, the band arithmetic and the mixer's block as the game pays them;
// SomGraveObjFrameAllBandsKept is the same frame at its most reads (200).
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SomGraveObj.hpp"
#include "platform/app/Engine.hpp"
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/GeneratedClips.hpp"
#include "platform/audio/Mixer.hpp"
#include "support/GameRegistry.hpp"

namespace {

constexpr int kBins = 1024;
constexpr int kReadsPerFrame = 200;

struct BassScene {
    BassScene() : player(mixer) {
        player.setClip(av::GeneratedClips::bassTrack(mixer.sampleRate()));
        player.setLoop(true);
        player.play();
        mixer.advance(1.0);
    }
    av::Mixer mixer;
    av::AudioPlayer player;
};

void PlainFft(benchmark::State& state) {
    const int n = 2 * kBins;
    kiss_fftr_cfg plan = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    const auto clip = av::GeneratedClips::bassTrack();
    std::vector<float> in(clip->samples().begin(), clip->samples().begin() + n);
    std::vector<kiss_fft_cpx> out(size_t(n / 2 + 1));
    for (auto _ : state) {
        kiss_fftr(plan, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    kiss_fftr_free(plan);
}

void VisualiserFrame(benchmark::State& state) {
    BassScene scene;
    std::vector<float> spectrum(kBins);
    for (auto _ : state) {
        scene.mixer.advance(1.0 / 60.0);
        for (int i = 0; i < kReadsPerFrame; ++i) {
            scene.player.getSpectrum(spectrum, 0, kBins);
            benchmark::DoNotOptimize(spectrum.data());
        }
    }
    state.counters["ffts/frame"] =
        benchmark::Counter(double(scene.player.spectrumComputations()) / double(state.iterations()));
}

// The same frame reading the cached bins in place instead of copying them out.
void VisualiserFrameInPlace(benchmark::State& state) {
    BassScene scene;
    for (auto _ : state) {
        scene.mixer.advance(1.0 / 60.0);
        for (int i = 0; i < kReadsPerFrame; ++i) {
            auto bins = scene.player.spectrum(0, kBins);
            benchmark::DoNotOptimize(bins.data());
        }
    }
}

// A scene with the stereo and its visualiser, in a folder of its own.
class VisualiserScene {
public:
    // visualiserFields are added to the SomGraveObj's own.
    explicit VisualiserScene(const std::string& visualiserFields = "") {
        std::string pattern = (std::filesystem::temp_directory_path() / "avenida-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        std::ofstream(folder_ / "Bench.json") << R"({"objects": [
            {"id": "som", "name": "Som", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true}]},
            {"id": "caixa", "name": "Caixa", "components": [{"type": "SomGraveObj", "speaker": "@cone", "audiu": "@som#AudioSource")"
                                     << visualiserFields << R"(}],
             "children": [{"id": "cone", "name": "Cone"}]}]})";
        av::EngineOptions options;
        options.echoLog = false;
        options.sceneFolder = folder_;
        engine = std::make_unique<av::Engine>(av::gameRegistry(), options);
        if (!engine->scenes().loadNow("Bench")) std::abort();
        for (int i = 0; i < 60; ++i) engine->frame(1.0f / 60.0f);
        visualiser = engine->world().findFirstComponent<av::SomGraveObj>();
        source = engine->world().findFirstComponent<av::AudioSource>();
    }
    ~VisualiserScene() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::unique_ptr<av::Engine> engine;
    av::SomGraveObj* visualiser = nullptr;
    av::AudioSource* source = nullptr;

private:
    std::filesystem::path folder_;
};

void runVisualiserFrames(benchmark::State& state, VisualiserScene& scene) {
    const uint64_t reads = scene.visualiser->spectrumReads();
    const uint64_t ffts = scene.source->player().spectrumComputations();
    for (auto _ : state) scene.engine->frame(1.0f / 60.0f);
    const double frames = double(state.iterations());
    state.counters["reads/frame"] = benchmark::Counter(double(scene.visualiser->spectrumReads() - reads) / frames);
    state.counters["ffts/frame"] =
        benchmark::Counter(double(scene.source->player().spectrumComputations() - ffts) / frames);
}

void SomGraveObjFrame(benchmark::State& state) {
    VisualiserScene scene;
    runVisualiserFrames(state, scene);
}

// Every band kept, so every band read twice: a crossover of 0 weighs each kept level to
// nothing, and the next band's raw level beats it.
void SomGraveObjFrameAllBandsKept(benchmark::State& state) {
    VisualiserScene scene(R"(, "crossover": [[0, 0]])");
    runVisualiserFrames(state, scene);
}

// What the frame's mixing alone costs.
void AdvanceOnly(benchmark::State& state) {
    BassScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.mixer.advance(1.0 / 60.0));
}

BENCHMARK(PlainFft)->Unit(benchmark::kMicrosecond);
BENCHMARK(VisualiserFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(VisualiserFrameInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(AdvanceOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(SomGraveObjFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SomGraveObjFrameAllBandsKept)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    if (t.count("PlainFft") && t.at("PlainFft") > 0) {
        const double fft = t.at("PlainFft");
        std::printf("\nvisualiser frame (advance 1/60 s + %d reads of %d bins) against one %d-point FFT:\n",
                    kReadsPerFrame, kBins, 2 * kBins);
        for (const char* name : {"VisualiserFrame", "VisualiserFrameInPlace", "AdvanceOnly", "SomGraveObjFrame",
                                 "SomGraveObjFrameAllBandsKept"})
            if (t.count(name)) std::printf("  %-30s %8.2f us = %5.2f FFTs\n", name, t.at(name), t.at(name) / fft);
        for (const char* name : {"SomGraveObjFrame", "SomGraveObjFrameAllBandsKept", "VisualiserFrameInPlace",
                                 "VisualiserFrame"})
            if (t.count(name))
                std::printf("goal under 2 FFTs, %s: %s\n", name, t.at(name) / fft < 2.0 ? "met" : "not met");
    }
    benchmark::Shutdown();
    return 0;
}

// The bass visualiser's frame against one plain FFT of the same size.
//
// A frame advances the mixer by 1/60 s with the bass track playing and then reads the
// spectrum of that player 200 times at 1024 bins, as a visualiser scanning 100 bands that
// reads twice per band does. The spectrum is computed once per block of new output, so the
// frame should cost little more than one 2048-point real FFT; the goal is under two.
// VisualiserFrame copies the 1024 bins out on every read (getSpectrum into the caller's
// vector); VisualiserFrameInPlace reads the cached bins where they are (spectrum()). The
// copies alone are 200 × 4 KB a frame, about one FFT's worth of memory traffic.
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/GeneratedClips.hpp"
#include "platform/audio/Mixer.hpp"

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

// What the frame's mixing alone costs.
void AdvanceOnly(benchmark::State& state) {
    BassScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.mixer.advance(1.0 / 60.0));
}

BENCHMARK(PlainFft)->Unit(benchmark::kMicrosecond);
BENCHMARK(VisualiserFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(VisualiserFrameInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(AdvanceOnly)->Unit(benchmark::kMicrosecond);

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
        for (const char* name : {"VisualiserFrame", "VisualiserFrameInPlace", "AdvanceOnly"})
            if (t.count(name)) std::printf("  %-24s %8.2f us = %5.2f FFTs\n", name, t.at(name), t.at(name) / fft);
        for (const char* name : {"VisualiserFrameInPlace", "VisualiserFrame"})
            if (t.count(name))
                std::printf("goal under 2 FFTs, %s: %s\n", name, t.at(name) / fft < 2.0 ? "met" : "not met");
    }
    benchmark::Shutdown();
    return 0;
}

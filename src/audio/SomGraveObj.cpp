#include "audio/SomGraveObj.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/schema/CurveCodec.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void SomGraveObj::describe(Schema<SomGraveObj>& s) {
    s.field("speaker", &SomGraveObj::speaker);
    s.field("audiu", &SomGraveObj::audiu).optional();
    s.field("excursion", &SomGraveObj::excursion);
    s.field("samplesLength", &SomGraveObj::samplesLength);
    s.field("fidelity", &SomGraveObj::fidelity);
    s.field("crossover", &SomGraveObj::crossover);
    s.field("minFreq", &SomGraveObj::minFreq);
    s.field("maxFreq", &SomGraveObj::maxFreq);
    s.field("debugExtra", &SomGraveObj::debugExtra);
    s.field("freq", &SomGraveObj::freq);
    s.field("volume", &SomGraveObj::volume);
}

void SomGraveObj::start() {
    car_ = Ref<CarController>(gameObject().getComponentInParent<CarController>());
    // The bins come from the player's cache, so nothing is allocated here; an odd rate
    // loses its half hertz.
    fMax = static_cast<float>(AudioSystem::of(engine()).sampleRate() / 2);
}

float SomGraveObj::bandLevel(std::span<const float> bins, float fMax, float fLow, float fHigh) {
    if (bins.empty()) return 0.0f;
    // Clamp as the lower bound first, then the upper.
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; };
    fLow = clamp(fLow, 20.0f, fMax);
    fHigh = clamp(fHigh, fLow, fMax);
    const float n = static_cast<float>(bins.size());
    // An edge at fMax lands one past the last bin: read the last bin instead.
    const long last = static_cast<long>(bins.size()) - 1;
    const long a = std::clamp(static_cast<long>(std::floor(fLow * n / fMax)), 0L, last);
    const long b = std::clamp(static_cast<long>(std::floor(fHigh * n / fMax)), 0L, last);
    float sum = 0.0f;
    for (long k = a; k <= b; ++k) sum += bins[static_cast<size_t>(k)];
    return sum / static_cast<float>(b - a + 1);
}

float SomGraveObj::BandVol(float fLow, float fHigh) {
    AudioSource* source = audiu.tryGet();
    if (!source) return 0.0f;
    spectrum = source->spectrum(0, nSamples);
    ++reads_;
    return bandLevel(spectrum, fMax, fLow, fHigh);
}

void SomGraveObj::scan(const std::function<float(float, float)>& level) {
    freq = 0.0f;
    volume = 0.0f;
    for (int i = 0; i < samplesLength; ++i) {
        const float step = fidelity * static_cast<float>(i);
        const float lo = minFreq + step;
        const float hi = (minFreq + fidelity) + step;
        if (level(lo, hi) > volume) {
            const float level2 = level(lo, hi);
            const float w = crossover.evaluate(freq / maxFreq);
            freq = (lo + hi) / 2.0f;
            volume = level2 * w;
        }
    }
}

namespace {

// The last scan of a frame. A car's cones share its player and their settings, and a scan is
// a function of those and of the spectrum only: the next cone takes it instead of scanning
// the same bins again.
struct LastScan {
    Ref<SomGraveObj> by;  // whose crossover it weighed with
    AudioPlayer::SpectrumStamp stamp;
    int bins = 0, samplesLength = 0;
    float fMax = 0, fidelity = 0, minFreq = 0, maxFreq = 0;
    float freq = 0, volume = 0;
};
LastScan lastScan;

}  // namespace

bool SomGraveObj::carInUse() const {
    CarController* own = car_.tryGet();
    return !own || own == CarInUse::current(engine());
}

void SomGraveObj::lateUpdate() {
    AudioSource* source = carInUse() ? audiu.tryGet() : nullptr;
    if (!source) {
        // No music to follow, or the stereo of a car not in use: the cone rests.
        freq = 0.0f;
        volume = 0.0f;
    } else {
        const AudioPlayer::SpectrumStamp stamp = source->player().spectrumStamp();
        const SomGraveObj* other = lastScan.by.tryGet();
        if (other && lastScan.stamp == stamp && lastScan.bins == nSamples && lastScan.fMax == fMax &&
            lastScan.samplesLength == samplesLength && lastScan.fidelity == fidelity && lastScan.minFreq == minFreq &&
            lastScan.maxFreq == maxFreq && other->crossover == crossover) {
            freq = lastScan.freq;
            volume = lastScan.volume;
        } else {
            // One read a frame: every band is taken from the same bins.
            spectrum = source->spectrum(0, nSamples);
            ++reads_;
            scan([this](float lo, float hi) { return bandLevel(spectrum, fMax, lo, hi); });
            lastScan = LastScan{Ref<SomGraveObj>(this), source->player().spectrumStamp(), nSamples, samplesLength,
                                fMax, fidelity, minFreq, maxFreq, freq, volume};
        }
    }
    const float t = static_cast<float>(engine().time().time);
    speaker->transform().setLocalPosition(Vec3(0.0f, 0.0f, volume * excursion * std::sin(t * freq)));
}

}  // namespace av

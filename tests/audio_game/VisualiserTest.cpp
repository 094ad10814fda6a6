// The bass visualiser: band levels, the band scan and the cone, on fixture spectra and on
// the real mixer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/SomGraveObj.hpp"
#include "controls/ControlsFixture.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {
namespace {


// 1024 bins over 0 … 24000 Hz (48 kHz), bin k holding k + 1 so every read shows which bins it took.
std::vector<float> numberedBins() {
    std::vector<float> bins(1024);
    for (size_t k = 0; k < bins.size(); ++k) bins[k] = float(k + 1);
    return bins;
}

struct BandCase {
    const char* name;
    float fLow, fHigh;
    float expected;  // mean of (k + 1) over the bins read
};

class BandLevel : public testing::TestWithParam<BandCase> {};

TEST_P(BandLevel, ReadsTheBinsTheEdgesFallIn) {
    const BandCase& c = GetParam();
    const auto bins = numberedBins();
    EXPECT_FLOAT_EQ(SomGraveObj::bandLevel(bins, 24000.0f, c.fLow, c.fHigh), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandLevel,
    testing::Values(BandCase{"Top298To301IsBin12Alone", 298, 301, 13},
                    BandCase{"BinsAre23_4375HzWide", 281.25f, 281.25f, 13},  // bin 12 starts at 12 × 23.4375
                    BandCase{"JustBelowABinEdge", 281.2f, 281.2f, 12},
                    BandCase{"StraddlingTwoBinsAverages", 20, 30, 1.5f},      // bins 0 and 1
                    BandCase{"ExactBinEdgesTakeBothEnds", 93.75f, 117.1875f, 5.5f},
                    BandCase{"BelowTwentyReadsTheBinOfTwenty", 1, 4, 1},
                    BandCase{"LastBandBelowTwenty", 16, 19, 1},
                    BandCase{"HighBelowLowRisesToLow", 300, 200, 13},
                    BandCase{"EdgeAtTheTopReadsTheLastBin", 23990, 24000, 1024},
                    BandCase{"EdgesPastTheTopReadTheLastBin", 30000, 40000, 1024}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BandLevelWithoutSpectrum, ReadsZero) { EXPECT_EQ(SomGraveObj::bandLevel({}, 24000.0f, 40, 60), 0.0f); }

TEST(Crossover, DefaultIsFlatThenFallsSmoothlyToZero) {
    const SomGraveObj visualiser;
    auto smooth = [](float x) {
        const float s = (x - 0.8f) / 0.2f;
        return 1 - 3 * s * s + 2 * s * s * s;
    };
    for (float x : {0.0f, 0.4f, 0.8f}) EXPECT_FLOAT_EQ(visualiser.crossover.evaluate(x), 1.0f) << x;
    for (float x : {0.85f, 0.9f, 0.95f, 0.99f}) EXPECT_NEAR(visualiser.crossover.evaluate(x), smooth(x), 1e-6f) << x;
    EXPECT_FLOAT_EQ(visualiser.crossover.evaluate(0.9f), 0.5f);
    for (float x : {1.0f, 1.5f}) EXPECT_FLOAT_EQ(visualiser.crossover.evaluate(x), 0.0f) << x;
}

// The scan on levels given per band index (bands 1–4, 4–7, … Hz with the defaults).
class Scan : public testing::Test {
protected:
    void run(const std::vector<std::pair<int, float>>& bandLevels) {
        calls = 0;
        visualiser.scan([&](float lo, float hi) {
            ++calls;
            EXPECT_FLOAT_EQ(hi - lo, visualiser.fidelity);
            const int band = int(std::lround((lo - visualiser.minFreq) / visualiser.fidelity));
            for (const auto& [i, level] : bandLevels)
                if (i == band) return level;
            return 0.0f;
        });
    }
    SomGraveObj visualiser;
    int calls = 0;
};

TEST_F(Scan, SilenceSelectsNothing) {
    visualiser.freq = 50;  // stale values from the frame before
    visualiser.volume = 1;
    run({});
    EXPECT_EQ(visualiser.freq, 0.0f);
    EXPECT_EQ(visualiser.volume, 0.0f);
    EXPECT_EQ(calls, 100);
}

TEST_F(Scan, TheLoudestBandWinsAndIsReadTwice) {
    run({{10, 0.1f}, {31, 0.5f}, {50, 0.3f}});
    EXPECT_FLOAT_EQ(visualiser.freq, 95.5f);  // 94–97 Hz
    EXPECT_FLOAT_EQ(visualiser.volume, 0.5f);
    EXPECT_EQ(calls, 102);
}

TEST_F(Scan, ABandOnlyAsLoudAsTheKeptLevelIsNotSelected) {
    run({{10, 0.5f}, {20, 0.5f}});
    EXPECT_FLOAT_EQ(visualiser.freq, 32.5f);
    EXPECT_EQ(calls, 101);
}

// The weight of a newly kept band is the curve at the centre of the band kept before it.
TEST_F(Scan, WeightComesFromTheBandKeptBefore) {
    visualiser.maxFreq = 100;
    run({{30, 0.2f}, {33, 0.4f}});  // 91–94 Hz, then 100–103 Hz
    EXPECT_FLOAT_EQ(visualiser.freq, 101.5f);
    // curve(92.5 / 100): s = 0.625, 1 − 3s² + 2s³ = 0.31640625; its own centre would weigh 0.
    EXPECT_NEAR(visualiser.volume, 0.4f * 0.31640625f, 1e-6f);
}

TEST_F(Scan, AWeightedLevelCanBeBeatenByAQuieterBand) {
    visualiser.maxFreq = 100;
    run({{30, 0.2f}, {33, 0.4f}, {40, 0.2f}});  // 0.2 raw beats 0.127 weighted
    EXPECT_FLOAT_EQ(visualiser.freq, 122.5f);
    EXPECT_FLOAT_EQ(visualiser.volume, 0.0f);  // weighed at 101.5 / 100, past the curve's end
}

// ---- On the mixer's real output ----

class Speaker : public test::SceneTest {
protected:
    // A stereo and a cone on its box; the cone was authored off its rest place.
    void loadSpeaker(const std::string& sourceFields, const std::string& visualiserFields = R"(, "audiu": "@som#AudioSource")") {
        load(R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "loop": true)" + sourceFields + R"(}]},
                {"id": "caixa", "name": "Caixa", "components": [{"type": "SomGraveObj", "speaker": "@cone")" +
             visualiserFields + R"(}], "children": [{"id": "cone", "name": "Cone", "transform": {"position": [1, 2, 3]}}]})");
    }
    SomGraveObj& visualiser() const { return component<SomGraveObj>("Caixa"); }
    Vec3 cone() const { return object("Cone").transform().localPosition(); }
};

TEST_F(Speaker, SineAtABinCentreIsFoundAndTheConeFollowsItsFormula) {
    loadSpeaker(R"(, "clip": "sine 93.75")");  // bin 4 of 23.4375 Hz, level 0.5
    frames(10);
    EXPECT_FLOAT_EQ(visualiser().topFrequency(), 24000.0f);
    EXPECT_FLOAT_EQ(visualiser().freq, 95.5f);
    EXPECT_NEAR(visualiser().volume, 0.5f, 1e-3f);
    for (int i = 0; i < 20; ++i) {
        const float t = float(engine->time().time);  // game time the frame starts at
        frames(1);
        const SomGraveObj& v = visualiser();
        ASSERT_FLOAT_EQ(cone().z, v.volume * v.excursion * std::sin(t * v.freq));
        ASSERT_EQ(cone().x, 0.0f);
        ASSERT_EQ(cone().y, 0.0f);
    }
}

// Bins are 23.4375 Hz wide, so the band kept is the first one that reads the loudest low bin
// alone: its centre lies in that bin. The track's bass (notes of 41–83 Hz, kicks of 45–135 Hz)
// fills bins 1 to 5.
TEST_F(Speaker, BassTrackPumpsTheConeFromItsBassBand) {
    loadSpeaker(R"(, "clip": "bassTrack")");
    frames(3);  // the analysis window fills
    float lowest = 0, highest = 0;
    for (int i = 0; i < 4 * 60; ++i) {  // the whole two bars
        // What this frame's scan will read: the mixer moves on only at the frame's end.
        const auto read = component<AudioSource>("Som").spectrum(0, 1024);
        const std::vector<float> bins(read.begin(), read.end());
        frames(1);
        const SomGraveObj& v = visualiser();
        const auto loudest = std::max_element(bins.begin(), bins.begin() + 13) - bins.begin();  // 0 … 304 Hz
        ASSERT_GT(v.volume, 0.0f) << "frame " << i;
        ASSERT_GE(loudest, 1) << "frame " << i;
        ASSERT_LE(loudest, 5) << "frame " << i;
        ASSERT_EQ(long(v.freq * 1024 / 24000), loudest) << "frame " << i << ", band centre " << v.freq;
        ASSERT_FLOAT_EQ(v.volume, bins[size_t(loudest)]) << "frame " << i;
        lowest = std::min(lowest, cone().z);
        highest = std::max(highest, cone().z);
        ASSERT_LE(std::abs(cone().z), v.volume * v.excursion + 1e-9f);
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 0.0f);
}

TEST_F(Speaker, AQuieterStereoPumpsLessButTheMasterVolumeDoesNotMatter) {
    loadSpeaker(R"(, "clip": "sine 93.75", "volume": 0.5)");
    AudioSystem::of(*engine).setMasterVolume(0.1f);
    frames(10);
    EXPECT_NEAR(visualiser().volume, 0.25f, 1e-3f);
}

TEST_F(Speaker, SilenceLeavesTheConeAtRest) {
    struct Case {
        const char* name;
        std::string source, visualiser;
    };
    for (const Case& c : {Case{"no player", R"(, "clip": "bassTrack")", ""},
                          Case{"player not playing", R"(, "clip": "bassTrack", "playOnAwake": false)",
                               R"(, "audiu": "@som#AudioSource")"},
                          Case{"no clip", "", R"(, "audiu": "@som#AudioSource")"}}) {
        SCOPED_TRACE(c.name);
        loadSpeaker(c.source, c.visualiser);
        frames(5);
        EXPECT_EQ(visualiser().freq, 0.0f);
        EXPECT_EQ(visualiser().volume, 0.0f);
        EXPECT_EQ(cone(), Vec3(0.0f));
        EXPECT_EQ(engine->failures().distinctFailures(), 0u);
    }
}

TEST_F(Speaker, StopsPumpingOnceTheMusicStopsOrItsPlayerGoes) {
    loadSpeaker(R"(, "clip": "bassTrack")");
    frames(30);
    ASSERT_GT(visualiser().volume, 0.0f);
    component<AudioSource>("Som").stop();
    frames(4);  // the analysis window empties
    EXPECT_EQ(visualiser().volume, 0.0f);
    EXPECT_EQ(cone(), Vec3(0.0f));

    component<AudioSource>("Som").play();
    frames(10);
    ASSERT_GT(visualiser().volume, 0.0f);
    engine->world().destroy(object("Som"));
    frames(2);
    EXPECT_EQ(visualiser().volume, 0.0f);
    EXPECT_EQ(cone(), Vec3(0.0f));
    EXPECT_EQ(engine->failures().distinctFailures(), 0u);
}

// One read and one FFT a frame for a whole stereo: the cones with the same settings share the
// scan; a cone set otherwise scans for itself, from the same cached bins.
TEST_F(Speaker, TheConesOfOneStereoShareOneReadAFrame) {
    load(R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "loop": true, "clip": "bassTrack"}]},
            {"name": "Caixa0", "components": [{"type": "SomGraveObj", "speaker": "@c0", "audiu": "@som#AudioSource"}],
             "children": [{"id": "c0", "name": "Cone0"}]},
            {"name": "Caixa1", "components": [{"type": "SomGraveObj", "speaker": "@c1", "audiu": "@som#AudioSource"}],
             "children": [{"id": "c1", "name": "Cone1"}]},
            {"name": "Caixa2", "components": [{"type": "SomGraveObj", "speaker": "@c2", "audiu": "@som#AudioSource",
                                               "fidelity": 2}],
             "children": [{"id": "c2", "name": "Cone2"}]})");
    frames(10);
    auto reads = [&] {
        uint64_t n = 0;
        for (const char* name : {"Caixa0", "Caixa1", "Caixa2"}) n += component<SomGraveObj>(name).spectrumReads();
        return n;
    };
    const uint64_t before = reads();
    const uint64_t ffts = component<AudioSource>("Som").player().spectrumComputations();
    frames(60);
    EXPECT_EQ(reads() - before, 2u * 60u) << "one read for the two alike, one for the other";
    EXPECT_EQ(component<AudioSource>("Som").player().spectrumComputations() - ffts, 60u);
    ASSERT_GT(component<SomGraveObj>("Caixa0").volume, 0.0f);
    EXPECT_EQ(component<SomGraveObj>("Caixa1").freq, component<SomGraveObj>("Caixa0").freq);
    EXPECT_EQ(component<SomGraveObj>("Caixa1").volume, component<SomGraveObj>("Caixa0").volume);
    EXPECT_EQ(object("Cone1").transform().localPosition(), object("Cone0").transform().localPosition());
}

// Only the car in use plays to its cones (as only its cameras move): another car's rest.
TEST_F(Speaker, TheConesOfACarNotInUseRest) {
    auto car = [](const std::string& n) {
        return R"({"name": "Carro)" + n + R"(", "components": [{"type": "CarController", "keyboard": false}], "children": [
                    {"id": "som)" + n + R"(", "name": "Som)" + n + R"(", "components": [
                       {"type": "AudioSource", "loop": true, "clip": "bassTrack"}]},
                    {"name": "Caixa)" + n + R"(", "components": [
                       {"type": "SomGraveObj", "speaker": "@cone)" + n + R"(", "audiu": "@som)" + n + R"(#AudioSource"}],
                     "children": [{"id": "cone)" + n + R"(", "name": "Cone)" + n + R"("}]}]})";
    };
    load(car("A") + ", " + car("B"));
    frames(30);
    ASSERT_EQ(CarInUse::current(*engine), &component<CarController>("CarroA"));
    EXPECT_GT(component<SomGraveObj>("CaixaA").volume, 0.0f);
    EXPECT_EQ(component<SomGraveObj>("CaixaB").volume, 0.0f);
    EXPECT_EQ(object("ConeB").transform().localPosition(), Vec3(0.0f));

    // Car A put away: B is the car in use, and its cones pump.
    object("CarroA").setActive(false);
    frames(10);
    EXPECT_GT(component<SomGraveObj>("CaixaB").volume, 0.0f);
}

TEST_F(Speaker, TopOfTheSpectrumIsHalfTheRateInWholeHertz) {
    for (int rate : {48000, 44100, 44101, 22050}) {
        SCOPED_TRACE(rate);
        loadSpeaker(R"(, "clip": "bassTrack")");
        AudioSystem::of(*engine).mixer().setSampleRate(rate);
        frames(1);
        EXPECT_FLOAT_EQ(visualiser().topFrequency(), float(rate / 2));
    }
}

}  // namespace
}  // namespace av

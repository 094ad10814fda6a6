/*
 * Checks the synthesized sounds by measuring their samples and spectra, with no reference
 * recordings. One suite holds every clip in its table to the same basics: repeatable, in range and
 * not silent. The tests after it look at what suits each sound, such as the beat and bass of the
 * music, the hum that follows speed and the short door sound. Where the spectrum or playback
 * matters, a clip is played through a mixer that the test advances itself, so the results don't
 * depend on real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "AudioTestSupport.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/EngineHum.hpp"
#include "platform/audio/GeneratedClips.hpp"
#include "platform/audio/Mixer.hpp"

namespace av {
namespace {

using ClipMaker = std::function<std::shared_ptr<const AudioClip>(int)>;

// The name becomes the suffix of the test's name, so it may hold just letters, digits and
// underscores and has to be unique in the table.
struct ClipCase {
    const char* name;
    ClipMaker make;
};

const ClipCase kClips[] = {
    {"bass_track", &GeneratedClips::bassTrack},
    {"engine_hum", &GeneratedClips::engineHum},
    {"door", &GeneratedClips::door},
};

class GeneratedClip : public testing::TestWithParam<ClipCase> {};

TEST_P(GeneratedClip, IsTheSameEveryTimeAndStaysInRange) {
    for (int rate : {48000, 44100}) {
        const auto a = GetParam().make(rate);
        const auto b = GetParam().make(rate);
        ASSERT_EQ(a->sampleRate(), rate);
        // Stops the test on an empty clip, since the iterators dereferenced below would then point
        // at nothing.
        ASSERT_GT(a->frames(), 0u);
        EXPECT_EQ(a->samples(), b->samples()) << rate;
        const auto [lo, hi] = std::minmax_element(a->samples().begin(), a->samples().end());
        EXPECT_GE(*lo, -1.0f);
        EXPECT_LE(*hi, 1.0f);
        EXPECT_GT(*hi, 0.1f) << "not silent";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedClip, testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

// The jump from the last frame back to the first is no larger than the clip's own steps.
void expectSeamlessLoop(const AudioClip& clip) {
    // Adjacent samples give the steepest change the sound already contains. A wrap from last to
    // first within that limit blends in with the waveform, while a larger one would be heard as a
    // click. The clip must not be empty.
    const auto& s = clip.samples();
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(BassTrack, IsWholeBarsAtItsTempoAndLoopsWithoutAClick) {
    for (int rate : {48000, 44100, 22050}) {
        const auto clip = GeneratedClips::bassTrack(rate);
        const double beat = 60.0 / GeneratedClips::kBassTempo;
        EXPECT_GE(GeneratedClips::kBassTempo, 100.0);
        EXPECT_LE(GeneratedClips::kBassTempo, 130.0);
        EXPECT_EQ(GeneratedClips::kBassBeats % 4, 0);
        // The length is rounded once for the whole loop and not beat by beat, so rounding errors
        // don't add up where a beat isn't a whole number of frames.
        EXPECT_EQ(clip->frames(), size_t(std::llround(GeneratedClips::kBassBeats * beat * rate)));
        expectSeamlessLoop(*clip);
    }
}

TEST(BassTrack, KicksOnEveryBeat) {
    const int rate = 48000;
    const auto clip = GeneratedClips::bassTrack(rate);
    // Cut down to whole frames, so the windows of the last beat can't run past the end of the
    // clip.
    const size_t beat = size_t(rate * 60.0 / GeneratedClips::kBassTempo);
    auto rms = [&](size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i) sum += double(clip->samples()[i]) * clip->samples()[i];
        return std::sqrt(sum / double(count));
    };
    // About 2880 frames, or 60 ms. The start of a beat must have more than twice the RMS level of
    // the same beat's last 60 ms, so the kick has to die away before the next one.
    const size_t window = size_t(0.06 * rate);
    for (int b = 0; b < GeneratedClips::kBassBeats; ++b) {
        const size_t start = size_t(b) * beat;
        EXPECT_GT(rms(start, window), 2.0 * rms(start + beat - window, window)) << "beat " << b;
    }
}

// Power in [lo, hi) Hz from a spectrum of `bins` bins at `rate`.
double bandPower(const std::vector<float>& bins, int rate, double lo, double hi) {
    // The bins divide the span from 0 to half the rate evenly: 4096 of them at 48000 Hz are about
    // 5.86 Hz wide. They hold amplitudes, so they are squared to give power, and the half-open
    // band keeps a bin on a border from counting in two adjacent bands.
    const double width = rate / (2.0 * double(bins.size()));
    double sum = 0.0;
    for (size_t k = 0; k < bins.size(); ++k) {
        const double hz = double(k) * width;
        if (hz >= lo && hz < hi) sum += double(bins[k]) * bins[k];
    }
    return sum;
}

TEST(BassTrack, CarriesItsEnergyBetween40And120Hz) {
    // Read as the visualiser reads it: through a player, frame by frame over one loop.
    Mixer mixer;
    AudioPlayer player(mixer);
    player.setClip(GeneratedClips::bassTrack(mixer.sampleRate()));
    player.setLoop(true);
    player.play();
    std::vector<float> bins;
    double low = 0.0, high = 0.0, total = 0.0;
    // Seconds in the loop times 60 steps a second.
    const int frames = int(GeneratedClips::kBassBeats * 60.0 / GeneratedClips::kBassTempo * 60.0);
    for (int f = 0; f < frames; ++f) {
        mixer.advance(1.0 / 60.0);
        player.getSpectrum(bins, 0, 4096);
        // Power is summed over the whole loop before the ratios are taken, so the quiet stretches
        // between kicks weigh little and no single step has to pass on its own.
        low += bandPower(bins, mixer.sampleRate(), 40.0, 120.0);
        high += bandPower(bins, mixer.sampleRate(), 500.0, 24000.0);
        total += bandPower(bins, mixer.sampleRate(), 0.0, 24000.0);
    }
    EXPECT_GT(low / total, 0.75);
    EXPECT_GT(low, 100.0 * high);
}

TEST(EngineHum, PitchAndLevelRiseWithSpeed) {
    Mixer mixer;
    AudioPlayer player(mixer);
    const EngineHum hum;
    hum.start(player, mixer.sampleRate());
    std::vector<float> bins;
    // Starting from zero means that standing still must already give an audible tone; after that,
    // each speed has to beat the one before it.
    float lastPeakHz = 0.0f;
    double lastLevel = 0.0;
    for (float speed : {0.0f, 60.0f, 120.0f, 160.0f}) {
        hum.apply(player, speed);
        // Half a second is 24000 frames at 48000 Hz, well past the 8192 samples behind a 4096-bin
        // spectrum, so the sound of the previous speed has left the window.
        mixer.advance(0.5);
        player.getSpectrum(bins, 0, 4096);
        const size_t peak = size_t(std::max_element(bins.begin(), bins.end()) - bins.begin());
        const float peakHz = float(peak) * float(mixer.sampleRate()) / (2 * 4096);
        const float expectedHz = float(GeneratedClips::kEngineHumFrequency) * hum.pitchAt(speed);
        // The peak can be placed no finer than one bin, about 5.86 Hz at 48000 Hz, and the
        // tolerance is just above that.
        EXPECT_NEAR(peakHz, expectedHz, 6.0f) << speed << " km/h";
        const double level = bandPower(bins, mixer.sampleRate(), 0.0, 24000.0);
        EXPECT_GT(peakHz, lastPeakHz);
        EXPECT_GT(level, lastLevel);
        lastPeakHz = peakHz;
        lastLevel = level;
    }
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(hum.pitchAt(400.0f), hum.pitchAt(160.0f)) << "holds past top speed";
    EXPECT_EQ(hum.pitchAt(-60.0f), hum.pitchAt(60.0f)) << "reversing";
    expectSeamlessLoop(*player.clip());
}

// The two steps bracket the length: the clip still plays after 0.25 s and has stopped by itself at
// 0.5 s, as no loop was set. Ends close to zero keep it from clicking when it starts or stops.
TEST(Door, IsAShortOneShotThatStartsAndEndsQuiet) {
    Mixer mixer;
    AudioPlayer player(mixer);
    const auto clip = GeneratedClips::door(mixer.sampleRate());
    EXPECT_LT(clip->length(), 0.5);
    EXPECT_LT(std::abs(clip->samples().front()), 0.01f);
    EXPECT_LT(std::abs(clip->samples().back()), 0.01f);
    player.setClip(clip);
    player.play();
    mixer.advance(0.25);
    EXPECT_TRUE(player.isPlaying());
    mixer.advance(0.25);
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace
}  // namespace av

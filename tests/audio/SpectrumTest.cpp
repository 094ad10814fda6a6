/*
 * Checks the spectrum a player reports for its own recent output: the level and place of each bin,
 * what counts towards it, which bin counts are accepted and when it is computed again. A request
 * for n bins looks at the newest 2 * n output samples, so bin k stands for k * rate / (2 * n) Hz.
 * The tests loop a clip, render enough to fill the history and then read the bins. Rendering has
 * to come before reading, because changing a clip does not touch the history until new output
 * arrives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/Mixer.hpp"

namespace av {
namespace {

using test::sine;

// A player looping a clip, and enough output to have wrapped the history more than once.
class Spectrum : public testing::Test {
protected:
    explicit Spectrum(int rate = 48000) : mixer(rate), player(mixer) {}

    // setClip() stops the player, so play() comes last.
    void loop(std::shared_ptr<const AudioClip> clip) {
        player.setClip(std::move(clip));
        player.setLoop(true);
        player.play();
    }
    // Longer than the history, so nothing from before the call is left in it.
    void fill() { test::render(mixer, AudioPlayer::kHistoryLength + 777); }

    // Declared before player, which is built on it; members are destroyed in reverse, so the
    // player goes first.
    Mixer mixer;
    AudioPlayer player;
    std::vector<float> bins;
};

struct BinCase {
    int rate;
    int bins;
    int k;  // the bin the sine sits on; 0 means a constant
    float amplitude;
};

class SpectrumBin : public testing::TestWithParam<BinCase> {};

// The clip is one window long and holds exactly k cycles, so it loops without a jump and its
// energy falls in one bin. For 1024 bins and k = 13 that is 13 * 48000 / 2048 = 304.7 Hz. A sine
// between two bins would spread over its neighbours.
TEST_P(SpectrumBin, SineAtABinFrequencyReadsHalfItsAmplitudeInThatBinAlone) {
    const BinCase& c = GetParam();
    Mixer mixer(c.rate);
    AudioPlayer player(mixer);
    const size_t window = size_t(2 * c.bins);
    const double hz = double(c.k) * c.rate / (2.0 * c.bins);  // bin k's frequency
    std::vector<float> samples = c.k == 0 ? std::vector<float>(window, c.amplitude) : sine(hz, c.rate, window, c.amplitude);
    player.setClip(AudioClip::mono(std::move(samples), c.rate));
    player.setLoop(true);
    player.play();
    test::render(mixer, AudioPlayer::kHistoryLength + 777);

    std::vector<float> bins;
    player.getSpectrum(bins, 0, c.bins);
    ASSERT_EQ(bins.size(), size_t(c.bins));
    // A real sine is split evenly between its positive and negative frequency, and only the
    // positive half is read. A constant has no such twin and shows its full amplitude.
    const float expected = c.k == 0 ? c.amplitude : c.amplitude / 2.0f;
    EXPECT_NEAR(bins[size_t(c.k)], expected, 1e-3f);
    for (int i = 0; i < c.bins; ++i)
        if (i != c.k) ASSERT_LT(bins[size_t(i)], 1e-3f) << "bin " << i;
}

// Covers both ends of the accepted bin counts and of the bins themselves. The rows at other rates
// would land in the wrong bin if 48000 were assumed: 37 * 44100 / 1024 is 1593.5 Hz.
INSTANTIATE_TEST_SUITE_P(Cases, SpectrumBin,
                         testing::Values(BinCase{48000, 64, 5, 1.0f},        // smallest bin count
                                         BinCase{48000, 1024, 13, 1.0f},     // 304.7 Hz
                                         BinCase{48000, 1024, 2, 0.5f},      // 46.9 Hz, half scale
                                         BinCase{48000, 1024, 1023, 1.0f},   // top bin, just under 24 kHz
                                         BinCase{48000, 8192, 1000, 1.0f},   // largest bin count
                                         BinCase{44100, 512, 37, 1.0f},      // bins follow the rate
                                         BinCase{22050, 256, 100, 0.25f},
                                         BinCase{48000, 1024, 0, 0.5f}),     // a constant lands in bin 0
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "_Hz_" + std::to_string(info.param.bins) +
                                    "_bins_k" + std::to_string(info.param.k);
                         });

TEST_F(Spectrum, FollowsThePlayerVolumeButNotTheMasterVolume) {
    loop(AudioClip::mono(sine(10 * 48000.0 / 2048, 48000, 2048), 48000));
    player.setVolume(0.5f);
    mixer.setMasterVolume(0.2f);
    fill();
    player.getSpectrum(bins, 0, 1024);
    // Full scale times the volume of 0.5, halved for a sine. If the master volume counted as well,
    // this would read 0.05.
    EXPECT_NEAR(bins[10], 0.25f, 1e-3f);
}

// The channels hold different tones, in bins 10 and 40, so a mix of both or a swap would show.
// Asking for channel 1 is refused instead of returning channel 0.
TEST_F(Spectrum, ReadsChannelZeroOnly) {
    std::vector<float> stereo;
    const auto left = sine(10 * 48000.0 / 2048, 48000, 2048);
    const auto right = sine(40 * 48000.0 / 2048, 48000, 2048);
    for (size_t i = 0; i < 2048; ++i) {
        stereo.push_back(left[i]);
        stereo.push_back(right[i]);
    }
    loop(AudioClip::stereo(std::move(stereo), 48000));
    fill();
    player.getSpectrum(bins, 0, 1024);
    EXPECT_NEAR(bins[10], 0.5f, 1e-3f);
    EXPECT_LT(bins[40], 1e-3f);
    EXPECT_THROW(player.getSpectrum(bins, 1, 1024), std::invalid_argument);
}

TEST_F(Spectrum, SilentPlayersReadZeros) {
    player.getSpectrum(bins, 0, 1024);  // never played
    // Compares with exact zero: silence must not leave rounding noise in the bins.
    EXPECT_EQ(std::count(bins.begin(), bins.end(), 0.0f), 1024);

    // 1000 Hz lies between bins 42 and 43, which are 23.4 Hz apart, so the peak is below 0.5 and
    // the limit is a loose 0.1.
    loop(AudioClip::mono(sine(1000.0, 48000, 48000), 48000));
    fill();
    player.getSpectrum(bins, 0, 1024);
    EXPECT_GT(*std::max_element(bins.begin(), bins.end()), 0.1f);

    player.stop();
    test::render(mixer, 2048);  // one window of silence is enough for 1024 bins
    player.getSpectrum(bins, 0, 1024);
    EXPECT_EQ(std::count(bins.begin(), bins.end(), 0.0f), 1024);
}

// The vector is resized both up and down to the count asked for. Accepted counts are powers of two
// from 64 to 8192: 32 and 16384 are the next ones outside, and 63, 100 and 1000 are not powers of
// two.
TEST_F(Spectrum, FillsExactlyTheBinsAskedForAndRejectsOtherCounts) {
    bins.assign(5, 1.0f);
    player.getSpectrum(bins, 0, 1024);
    EXPECT_EQ(bins.size(), 1024u);
    bins.assign(9000, 1.0f);
    player.getSpectrum(bins, 0, 64);
    EXPECT_EQ(bins.size(), 64u);
    for (int bad : {0, -1024, 32, 63, 100, 1000, 16384})
        EXPECT_THROW(player.getSpectrum(bins, 0, bad), std::invalid_argument) << bad;
}

// Counts real computations. Repeated reads with no new output are served from the stored result,
// and one advance() makes that result stale.
TEST_F(Spectrum, IsComputedOncePerBlockOfNewOutputAndBinCount) {
    loop(AudioClip::mono(sine(10 * 48000.0 / 2048, 48000, 2048), 48000));
    mixer.advance(1.0);

    for (int i = 0; i < 200; ++i) player.getSpectrum(bins, 0, 1024);
    EXPECT_EQ(player.spectrumComputations(), 1u);

    mixer.advance(1.0 / 60.0);
    for (int i = 0; i < 200; ++i) player.getSpectrum(bins, 0, 1024);
    EXPECT_EQ(player.spectrumComputations(), 2u);

    // Each bin count keeps its own result.
    for (int i = 0; i < 3; ++i) {
        // Only the first 512 read computes, which brings the count from 2 to 3; 1024 is still
        // stored from above. With a single stored result, these six alternating reads would each
        // compute.
        player.getSpectrum(bins, 0, 512);
        player.getSpectrum(bins, 0, 1024);
    }
    EXPECT_EQ(player.spectrumComputations(), 3u);
}

TEST_F(Spectrum, ServesTheNewOutputOnceThereIsSome) {
    loop(AudioClip::mono(sine(10 * 48000.0 / 2048, 48000, 2048), 48000));
    fill();
    player.getSpectrum(bins, 0, 1024);
    ASSERT_NEAR(bins[10], 0.5f, 1e-3f);

    loop(AudioClip::mono(sine(20 * 48000.0 / 2048, 48000, 2048), 48000));
    player.getSpectrum(bins, 0, 1024);
    EXPECT_NEAR(bins[10], 0.5f, 1e-3f) << "no new output yet: the same bins";
    // Exactly the 2 * 1024 samples that are read, so nothing of the first tone remains in them.
    test::render(mixer, 2048);
    player.getSpectrum(bins, 0, 1024);
    EXPECT_LT(bins[10], 1e-3f);
    EXPECT_NEAR(bins[20], 0.5f, 1e-3f);
}

TEST_F(Spectrum, AnIdlePlayerIsNotRecomputedAsTimeGoesBy) {
    loop(AudioClip::mono(sine(1000.0, 48000, 48000), 48000));
    fill();
    player.stop();
    test::render(mixer, AudioPlayer::kHistoryLength);  // the whole history is silent now
    // This read comes before the count is taken, so a computation still due for the silence is
    // already included.
    player.getSpectrum(bins, 0, 1024);
    const uint64_t computed = player.spectrumComputations();
    for (int frame = 0; frame < 60; ++frame) {
        mixer.advance(1.0 / 60.0);
        player.getSpectrum(bins, 0, 1024);
    }
    // A second of output has passed, but it only put silence after silence, so the stored bins
    // still hold.
    EXPECT_EQ(player.spectrumComputations(), computed);
}

}  // namespace
}  // namespace av

/*
 * Checks what the mixer puts out, sample by sample: sums and clamping, clip ends and loops,
 * resampling, the game-time clock and use from two threads. The tests attach players to a mixer,
 * give them clips, start them and then pull frames, either as a mixed buffer or through advance(),
 * which moves the same players without a buffer. Output is interleaved, so frame i has its left
 * sample at 2 * i and its right one at 2 * i + 1. Setting a clip stops a player, so setClip() has
 * to come before play(). The largest test runs a simple model beside the mixer and compares the
 * two exactly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

#include "AudioTestSupport.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SpectrumAnalyser.hpp"

namespace av {
namespace {

using test::constantClip;
using test::rampClip;
using test::render;

// One row of the mixing formula: clamp((a * volumeA + b * volumeB) * master) to -1..1, with the
// volumes themselves limited to 0..1 first.
struct SumCase {
    const char* name;
    float a, volumeA, b, volumeB, master;
    float expected;
};

class MixerSum : public testing::TestWithParam<SumCase> {};

// Constant clips make every output sample the same, so a gap or a doubled sample at a block
// boundary shows up at its index. The clips have 4000 frames and 3000 are rendered, so neither
// player ends during the check.
TEST_P(MixerSum, SumsPlayersThenAppliesMasterThenClamps) {
    const SumCase& c = GetParam();
    Mixer mixer;
    AudioPlayer a(mixer), b(mixer);
    a.setClip(constantClip(c.a, 4000));
    b.setClip(constantClip(c.b, 4000));
    a.setVolume(c.volumeA);
    b.setVolume(c.volumeB);
    mixer.setMasterVolume(c.master);
    a.play();
    b.play();
    const std::vector<float> out = render(mixer, 3000);  // several blocks
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], c.expected) << "sample " << i;
}

// The rows fix the order of the steps. In master_before_clamp, (0.8 + 0.7) * 0.5 = 0.75, while
// clamping the sum first would give 0.5. In player_volume_clamps_to_0_1, the volumes 3 and -2
// become 1 and 0, which leaves 0.5 from the first player alone. A NaN master has to end as
// silence, not as NaN samples.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSum,
    testing::Values(SumCase{"plain_sum", 0.25f, 1, 0.5f, 1, 1, 0.75f},
                    SumCase{"player_volumes", 0.8f, 0.5f, 0.4f, 0.25f, 1, 0.5f},
                    SumCase{"clamped_above", 0.8f, 1, 0.7f, 1, 1, 1.0f},
                    SumCase{"clamped_below", -0.8f, 1, -0.7f, 1, 1, -1.0f},
                    SumCase{"master_before_clamp", 0.8f, 1, 0.7f, 1, 0.5f, 0.75f},
                    SumCase{"master_zero_silences", 0.8f, 1, 0.7f, 1, 0, 0.0f},
                    SumCase{"player_volume_clamps_to_0_1", 0.5f, 3.0f, 0.25f, -2.0f, 1, 0.5f},
                    SumCase{"master_clamps_to_1", 0.25f, 1, 0.25f, 1, 5.0f, 0.5f},
                    SumCase{"nan_master_is_silence", 0.25f, 1, 0.25f, 1, std::nanf(""), 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, StereoClipKeepsItsSidesAndMonoGoesToBoth) {
    Mixer mixer;
    AudioPlayer stereo(mixer), mono(mixer);
    // Four interleaved samples are two frames, the same length as the mono clip. Left is 0.5 +
    // 0.125 = 0.625 and right is -0.25 + 0.125 = -0.125. The third frame, out[4] and out[5], lies
    // past both clips.
    stereo.setClip(AudioClip::stereo({0.5f, -0.25f, 0.5f, -0.25f}, 48000));
    mono.setClip(constantClip(0.125f, 2));
    stereo.play();
    mono.play();
    const std::vector<float> out = render(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 0.625f);
    EXPECT_FLOAT_EQ(out[1], -0.125f);
    // Past the one-shots' end: silence, not the last frame held.
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_FLOAT_EQ(out[5], 0.0f);
}

class MixerEnd : public testing::TestWithParam<bool> {};

// The ramp's frame i holds i / 100, so each output value tells which clip frame was read. 250
// frames are two and a half passes of the loop: frame 100 has to read 0 again, with no frame
// skipped or repeated at the seam.
TEST_P(MixerEnd, OneShotStopsAtItsEndAndLoopWrapsToTheFirstFrame) {
    const bool loop = GetParam();
    Mixer mixer;
    AudioPlayer player(mixer);
    player.setClip(rampClip(100));
    player.setLoop(loop);
    player.play();
    const std::vector<float> out = render(mixer, 250);
    for (size_t i = 0; i < 250; ++i) {
        const float expected = loop ? float(i % 100) / 100.0f : (i < 100 ? float(i) / 100.0f : 0.0f);
        ASSERT_FLOAT_EQ(out[2 * i], expected) << "frame " << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], expected) << "frame " << i;
    }
    EXPECT_EQ(player.isPlaying(), loop);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerEnd, testing::Bool(),
                         [](const auto& info) { return info.param ? "looping" : "one_shot"; });

TEST(Mixer, StopSilencesAndPlayStartsAgainFromTheBeginning) {
    Mixer mixer;
    AudioPlayer player(mixer);
    player.setClip(rampClip(100));
    player.setLoop(true);
    player.play();
    render(mixer, 30);
    // time() is the position in the clip in seconds: 30 frames of a 48000 Hz clip.
    EXPECT_NEAR(player.time(), 30.0 / 48000.0, 1e-12);

    player.stop();
    EXPECT_FALSE(player.isPlaying());
    std::vector<float> out = render(mixer, 10);
    for (float s : out) ASSERT_EQ(s, 0.0f);

    // The player was stopped 30 frames in. Resuming there would give 0.30 first; a restart gives 0
    // and then 0.01, which is out[2], the left sample of the second frame.
    player.play();
    out = render(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.01f);

    render(mixer, 40);
    player.play();  // again while playing: from the top
    out = render(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

// play() has no effect without a clip or with one of zero frames, so isPlaying() never reports a
// player that has nothing to read. Replacing the clip of a playing player stops it, and it needs
// another play().
TEST(Mixer, NothingPlaysWithoutAClipAndANewClipStopsThePlayer) {
    Mixer mixer;
    AudioPlayer player(mixer);
    player.play();
    EXPECT_FALSE(player.isPlaying());
    player.setClip(AudioClip::mono({}, 48000));
    player.play();
    EXPECT_FALSE(player.isPlaying());

    player.setClip(constantClip(0.5f, 1000));
    player.play();
    player.setClip(constantClip(0.25f, 1000));
    EXPECT_FALSE(player.isPlaying());
}

struct RateCase {
    const char* name;
    int clipRate;
    float pitch;
    // The smallest whole number of steps that reaches frame 100. At 44100 Hz the step is 0.91875
    // and 100 / 0.91875 = 108.8, hence 109.
    size_t framesPlayed;  // output frames before a 100-frame one-shot ends
};

class MixerResample : public testing::TestWithParam<RateCase> {};

// Renders one frame at a time so that the frame on which the player stops can be counted exactly.
TEST_P(MixerResample, ClipRateAndPitchSetThePlaybackStep) {
    const RateCase& c = GetParam();
    Mixer mixer(48000);
    AudioPlayer player(mixer);
    player.setClip(rampClip(100, c.clipRate));
    player.setPitch(c.pitch);
    player.play();
    // Uses player.pitch(), the value after clamping, not c.pitch. With the raw 0 of
    // pitch_clamped_low the step would be 0 and the expected position would never move.
    const double step = double(c.clipRate) / 48000.0 * player.pitch();
    std::vector<float> out;
    size_t frames = 0;
    // The longest row takes 1600 frames, so the limit of 4000 only ends the loop when a player
    // fails to stop.
    while (player.isPlaying() && frames < 4000) {
        out = render(mixer, 1);
        const double position = double(frames) * step;
        // The ramp interpolates exactly until its last frame, which fades toward silence.
        if (position < 99.0) ASSERT_NEAR(out[0], position / 100.0, 1e-5) << "frame " << frames;
        ++frames;
    }
    EXPECT_EQ(frames, c.framesPlayed);
}

// Clip rate and pitch multiply into one step, so half_rate_clip and octave_down both take 200
// frames. The pitch limits show in the last two rows: 1600 frames for a 100-frame clip means a
// step of 1/16, not the 0 that was asked for.
INSTANTIATE_TEST_SUITE_P(Cases, MixerResample,
                         testing::Values(RateCase{"same_rate", 48000, 1.0f, 100},
                                         RateCase{"half_rate_clip", 24000, 1.0f, 200},
                                         RateCase{"double_rate_clip", 96000, 1.0f, 50},
                                         RateCase{"cd_rate_clip", 44100, 1.0f, 109},
                                         RateCase{"octave_up", 48000, 2.0f, 50},
                                         RateCase{"octave_down", 48000, 0.5f, 200},
                                         RateCase{"pitch_clamped_high", 48000, 100.0f, 7},
                                         RateCase{"pitch_clamped_low", 48000, 0.0f, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, PlayersLeaveTheMixWhenDestroyedAndOutliveTheirMixerSilently) {
    // Held by pointer so that it can be destroyed before the player that refers to it.
    auto mixer = std::make_unique<Mixer>();
    AudioPlayer survivor(*mixer);
    {
        // Destroyed while still playing. If it stayed in the mix, the next frame would read 0.75
        // instead of 0.25.
        AudioPlayer gone(*mixer);
        gone.setClip(constantClip(0.5f, 1000));
        gone.play();
    }
    survivor.setClip(constantClip(0.25f, 1000));
    survivor.play();
    EXPECT_FLOAT_EQ(render(*mixer, 1)[0], 0.25f);

    // From here the player has no mixer. Its calls must still return normally, and play() must not
    // make it report that it is playing.
    mixer.reset();
    EXPECT_NO_THROW(survivor.play());
    EXPECT_FALSE(survivor.isPlaying());
    EXPECT_NO_THROW(survivor.setVolume(0.5f));
}

struct AdvanceCase {
    int rate;
    int framesPerSecond;
};

class MixerAdvance : public testing::TestWithParam<AdvanceCase> {};

// Checks that rounding does not drift over ten minutes of frames. 48000 / 144 is 333.33, so most
// calls return 333 and 48 of every 144 return 334: 144 * 333 + 48 = 48000. 1.0 / 144 is not exact
// in binary, so the total is compared at each whole second, where an accumulated error would first
// cost or add a frame.
TEST_P(MixerAdvance, FrameTimesAddUpToExactlyTheRateTimesTheSeconds) {
    const AdvanceCase& c = GetParam();
    Mixer mixer(c.rate);
    const double dt = 1.0 / c.framesPerSecond;
    const int seconds = 600;
    // Integer division rounds down: 11025 / 60 gives 183, and 45 of each 60 calls must return 184.
    const size_t low = size_t(c.rate / c.framesPerSecond);
    for (int second = 1; second <= seconds; ++second) {
        for (int f = 0; f < c.framesPerSecond; ++f) {
            const size_t n = mixer.advance(dt);
            // Every frame gets its share, give or take the one the fraction carries.
            ASSERT_TRUE(n == low || n == low + 1) << n;
        }
        ASSERT_EQ(mixer.framesRendered(), uint64_t(second) * uint64_t(c.rate)) << "after " << second << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerAdvance,
                         testing::Values(AdvanceCase{48000, 60}, AdvanceCase{44100, 60}, AdvanceCase{48000, 144},
                                         AdvanceCase{44100, 144}, AdvanceCase{22050, 30}, AdvanceCase{11025, 60},
                                         AdvanceCase{8000, 60}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "_Hz_" +
                                    std::to_string(info.param.framesPerSecond) + "_fps";
                         });

// Zero, negative and NaN times return 0 and must also leave the carried fraction alone. The 800
// frames of the normal call after them show that nothing was added, taken away or turned into NaN.
TEST(Mixer, AdvanceIgnoresTimeThatIsNotPositive) {
    Mixer mixer;
    EXPECT_EQ(mixer.advance(0.0), 0u);
    EXPECT_EQ(mixer.advance(-1.0), 0u);
    EXPECT_EQ(mixer.advance(std::nan("")), 0u);
    EXPECT_EQ(mixer.advance(1.0 / 60.0), 800u);
    EXPECT_EQ(mixer.framesRendered(), 800u);
}

TEST(Mixer, AdvancePlaysThePlayersThroughGameTime) {
    Mixer mixer;
    AudioPlayer player(mixer);
    // One frame longer than a 1/60 s step at 48000 Hz, so the player is still playing after the
    // first call and ends on the first frame of the second.
    player.setClip(constantClip(0.5f, 801));
    player.play();
    mixer.advance(1.0 / 60.0);  // 800 frames
    EXPECT_TRUE(player.isPlaying());
    mixer.advance(1.0 / 60.0);
    EXPECT_FALSE(player.isPlaying());
}

TEST(Mixer, RejectsARateThatIsNotPositive) {
    EXPECT_THROW(Mixer(0), std::invalid_argument);
    // A refused rate must leave the old one in place, here the default of 48000.
    Mixer mixer;
    EXPECT_THROW(mixer.setSampleRate(-44100), std::invalid_argument);
    EXPECT_EQ(mixer.sampleRate(), 48000);
}

// In turn: three samples do not divide into stereo frames, three channels are not supported, and a
// rate of 0 is refused.
TEST(AudioClip, RejectsMalformedData) {
    EXPECT_THROW(AudioClip({0.0f, 0.0f, 0.0f}, 2, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip({0.0f}, 3, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip({0.0f}, 1, 0), std::invalid_argument);
}

// The mix and each player's history against a plain model of them: one output frame at a
// time, no blocks, no history ring and no shortcut for pitch 1. Exact, not approximate: the
// mixer's blocks, its runs to a clip's end or the history's end and its silent voices must
// not change a bit of what is heard or what the spectrum reads. Headless, advance() keeps the
// same histories without a mix to hear, however late they are read.
struct Voice {
    // The model uses these numbers as they are, while AudioPlayer clamps volume and pitch. Rows
    // therefore have to stay within the player's limits, or the two sides would differ for no
    // fault of the mixer.
    int channels;
    int clipRate;
    size_t frames;
    bool loop;
    float volume;
    float pitch;
};

// Needs at least two voices, because the test changes voice 0 and restarts voice 1 along the way.
struct MixCase {
    const char* name;
    std::vector<Voice> voices;
    float master;
};

// Uneven values with negative ones and exact zeros; the right channel differs from the left.
std::shared_ptr<const AudioClip> voiceClip(const Voice& v, int seed) {
    // Interleaved, so in a stereo clip the even indices are left and the odd ones right.
    std::vector<float> s(v.frames * size_t(v.channels));
    // The zeros come every 17 samples. 17 is odd, so in a stereo clip they fall on both channels
    // in turn.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = i % 17 == 3 ? 0.0f : float(std::sin(0.37 * double(i) + seed) * (0.4 + 0.05 * seed));
    return std::make_shared<const AudioClip>(std::move(s), v.channels, v.clipRate);
}

// Holds one player's state as the model sees it. position counts clip frames and step is how many
// of them one output frame moves, so 24000 Hz at pitch 1 in a 48000 Hz mix gives 0.5.
struct ModelVoice {
    std::shared_ptr<const AudioClip> clip;
    Voice v;
    double step;
    double position = 0.0;
    bool playing = true;
    std::vector<float> history;  // channel 0, all of it, after a history's length of silence

    // Adds the next frame into left and right.
    void frame(float& left, float& right) {
        // A voice that has ended still records silence, so each history grows by one sample per
        // output frame and all of them stay aligned.
        if (!playing) {
            history.push_back(0.0f);
            return;
        }
        const size_t n = clip->frames();
        const size_t f0 = size_t(position);
        const float frac = float(position - double(f0));
        // Decides what the last frame blends into. At position 99.5 of a 100-frame clip, a loop
        // mixes frame 99 with frame 0 and a one-shot goes half way to silence.
        const bool hasNext = f0 + 1 < n || v.loop;
        const size_t f1 = f0 + 1 < n ? f0 + 1 : 0;
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float a = clip->sample(f0, c);
            const float b = hasNext ? clip->sample(f1, c) : 0.0f;
            // The results are compared for equality, so the order of these float operations
            // matters; rearranging them can change the last bit.
            out[c] = (a + (b - a) * frac) * v.volume;
        }
        // Taken after the player's volume and before the master volume, which is applied only to
        // the finished sum.
        history.push_back(out[0]);
        left += out[0];
        right += out[1];
        position += step;
        // A loop keeps what it overshot instead of going back to 0. With 401 frames and a step of
        // 2, position 400 moves to 402 and wraps to 1.
        if (position >= double(n)) {
            if (v.loop) position = std::fmod(position, double(n));
            else playing = false;
        }
    }
};

// MixBlocks renders buffers and compares each sample. Advance has no buffer to compare, so only
// playing state, time and spectra are checked.
enum class Driver { MixBlocks, Advance };

class MixerModel : public testing::TestWithParam<std::tuple<MixCase, Driver>> {};

// Each round may change a voice, then moves the mixer by n frames and the model by the same n. A
// change has to be made to player and model alike before the frames are produced, or they part
// from that frame on.
TEST_P(MixerModel, MixAndHistoriesMatchAFrameByFrameModelBitForBit) {
    const auto& [c, driver] = GetParam();
    constexpr int kRate = 48000;
    Mixer mixer(kRate);
    mixer.setMasterVolume(c.master);
    std::vector<std::unique_ptr<AudioPlayer>> players;
    std::vector<ModelVoice> model;
    for (size_t i = 0; i < c.voices.size(); ++i) {
        const Voice& v = c.voices[i];
        auto clip = voiceClip(v, int(i));
        auto& p = players.emplace_back(std::make_unique<AudioPlayer>(mixer));
        p->setClip(clip);
        p->setLoop(v.loop);
        p->setVolume(v.volume);
        p->setPitch(v.pitch);
        p->play();
        // The leading zeros stand for the silence a new player starts with. They also keep the
        // copy of the last kHistoryLength samples within the vector when only a few frames have
        // been played.
        model.push_back({clip, v, double(v.clipRate) / kRate * double(v.pitch), 0.0, true,
                         std::vector<float>(AudioPlayer::kHistoryLength, 0.0f)});
    }

    // The spectrum of the whole history is a function of it: the same samples, the same bins.
    constexpr int kBins = int(AudioPlayer::kHistoryLength / 2);
    // A spectrum of kBins bins reads 2 * kBins samples, so this count covers the whole history.
    SpectrumAnalyser analyser(kBins);
    std::vector<float> expected(static_cast<size_t>(kBins)), bins;
    const auto checkHistories = [&](size_t total) {
        for (size_t i = 0; i < players.size(); ++i) {
            EXPECT_EQ(players[i]->isPlaying(), model[i].playing) << "voice " << i << " at " << total;
            EXPECT_DOUBLE_EQ(players[i]->time(), model[i].playing ? model[i].position / c.voices[i].clipRate : 0.0)
                << "voice " << i << " at " << total;
            const std::vector<float>& h = model[i].history;
            // The newest kHistoryLength samples, oldest first.
            std::copy(h.end() - ptrdiff_t(AudioPlayer::kHistoryLength), h.end(), analyser.input());
            analyser.compute(expected.data());
            players[i]->getSpectrum(bins, 0, kBins);
            ASSERT_EQ(bins, expected) << "voice " << i << " at " << total;
        }
    };

    // Blocks of every size the mixer meets: single frames, a frame's worth, its block size
    // and past it; past the history's length too, so the ring wraps mid-block. The game
    // changes voices between blocks, and reads their spectra now and then: once after more
    // than a whole history without a look.
    const size_t blocks[] = {1, 799, 800, 1024, 1500, 7, 5000, 3333};
    size_t total = 0;
    for (int round = 0; total < 2 * AudioPlayer::kHistoryLength + 100; ++round) {
        // With advance() a round is 800 frames, so the pause from round 10 to round 36 is 26 * 800
        // = 20800 frames without a read.
        if (round == 2 || round == 5 || round == 10 || round == 36) checkHistories(total);
        if (round == 7) {
            players[0]->setVolume(c.voices[0].volume * 0.5f);
            model[0].v.volume = players[0]->volume();
        }
        // With mixed blocks, rounds 9 and 10 play 799 + 800 = 1599 frames at 1.5, which is 2398.5
        // clip frames at 48000 Hz. The clip is then half way between two frames when the pitch
        // returns to 1, so it must go on interpolating.
        if (round == 9 || round == 11) {
            const float pitch = round == 9 ? 1.5f : 1.0f;  // back to 1 between two clip frames
            players[0]->setPitch(pitch);
            model[0].step = double(c.voices[0].clipRate) / kRate * double(pitch);
        }
        // Restarts voice 1 whether it is still looping or, as with the 1500-frame one-shot, has
        // already ended.
        if (round == 13) {
            players[1]->play();
            model[1].position = 0.0;
            model[1].playing = true;
        }
        // The model follows the count advance() returns, not one worked out here.
        const size_t n = driver == Driver::Advance ? mixer.advance(1.0 / 60.0) : blocks[round % 8];
        std::vector<float> out;
        if (driver == Driver::MixBlocks) out = test::render(mixer, n);
        for (size_t f = 0; f < n; ++f) {
            float left = 0.0f, right = 0.0f;
            // Runs for both drivers, since the histories are built here. The voices are added in
            // the order they were created, because float sums depend on order.
            for (ModelVoice& m : model) m.frame(left, right);
            if (driver == Driver::Advance) continue;
            const float expected[2] = {std::min(std::max(left * c.master, -1.0f), 1.0f),
                                       std::min(std::max(right * c.master, -1.0f), 1.0f)};
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ(out[2 * f + size_t(ch)], expected[ch]) << "frame " << total + f << " channel " << ch;
        }
        total += n;
    }
    checkHistories(total);
}

// Three mixes with two drivers make six tests. In the one-shot mix, the 1500-frame voice ends
// inside the block from 800 to 1600, and the 24000 Hz one after 901 / 0.5 = 1802 frames, inside
// the 1024-frame block that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerModel,
    testing::Combine(
        testing::Values(
            MixCase{"pitch_one_loops_across_block_ends",
                    {{1, 48000, 100, true, 0.8f, 1.0f}, {2, 48000, 333, true, 0.5f, 1.0f}},
                    1.0f},
            MixCase{"resampled_and_pitched",
                    {{1, 44100, 1000, true, 0.6f, 1.0f}, {2, 48000, 777, true, 0.7f, 1.37f},
                     {1, 48000, 5000, true, 1.0f, 0.5f}, {2, 96000, 401, true, 0.3f, 1.0f}},
                    0.9f},
            MixCase{"silent_voice_one_shots_ending_mid_block_and_clipping",
                    {{2, 48000, 20000, true, 0.0f, 1.0f}, {1, 48000, 1500, false, 1.0f, 1.0f},
                     {2, 24000, 901, false, 1.0f, 1.0f}, {1, 48000, 3000, true, 1.0f, 1.0f},
                     {2, 48000, 2000, true, 1.0f, 1.0f}, {1, 48000, 20000, false, 0.9f, 1.9f},
                     {2, 48000, 20000, false, 0.8f, 1.0f}},  // ends once the history has wrapped
                    0.7f}),
        testing::Values(Driver::MixBlocks, Driver::Advance)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Driver::Advance ? "_headless" : "_mixed");
    });

// The game thread changes players while another thread mixes, as SDL's callback does.
// Run under ThreadSanitizer this catches any state shared without the lock.
TEST(Mixer, GameThreadChangesPlayersWhileAnotherThreadMixes) {
    Mixer mixer;
    AudioPlayer music(mixer);
    music.setClip(AudioClip::mono(test::sine(93.75, 48000, 512), 48000));
    music.setLoop(true);
    music.play();

    std::atomic<bool> done{false};
    // The audio thread only sets this flag; the expectation is made on the test's own thread after
    // the join.
    std::atomic<bool> outOfRange{false};
    std::thread audio([&] {
        std::vector<float> out(512 * Mixer::kChannels);
        while (!done.load()) {
            mixer.mix(out.data(), 512);
            // Written as a negated range so that NaN, which fails both comparisons, counts as out
            // of range too.
            for (float s : out)
                if (!(s >= -1.0f && s <= 1.0f)) outOfRange = true;
        }
    });

    auto clip = constantClip(0.9f, 300);
    std::vector<float> bins;
    // Keep going until both sides have overlapped for a good while.
    for (int i = 0; i < 2000 || mixer.framesRendered() < 200 * 512; ++i) {
        // Joins and leaves the mixer on each pass, so the list of players changes while the other
        // thread may be mixing. Its 300 frames are fewer than a block, so it can also end in the
        // middle of one.
        AudioPlayer door(mixer);
        door.setClip(clip);
        door.play();
        music.setVolume(float(i % 10) / 10.0f);
        music.setPitch(1.0f + float(i % 3) * 0.5f);
        mixer.setMasterVolume(float(i % 7) / 7.0f);
        // Reads the history that the audio thread is writing.
        music.getSpectrum(bins, 0, 256);
        if (i % 100 == 0) {
            music.stop();
            music.play();
        }
        (void)door.isPlaying();
    }
    // Must be set before join(), or the audio thread would loop forever. The join in turn has to
    // come before the mixer and the flags go out of scope, as the thread uses them by reference.
    done = true;
    audio.join();
    EXPECT_FALSE(outOfRange.load());
}

}  // namespace
}  // namespace av

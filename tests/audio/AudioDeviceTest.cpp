/*
 * Runs the real audio device against the mixer, normally on SDL's dummy driver so that no sound
 * hardware is needed. While the device is open its callback pulls frames and advance() renders
 * none; after close, or after a failed open, the mixer goes back to being advanced by hand. The
 * callback keeps its own time, so the tests wait for the frame counter to move.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/app/Log.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/GeneratedClips.hpp"
#include "platform/audio/Mixer.hpp"

namespace av {
namespace {

// SDL reads the driver from the environment at start-up; keep whatever the caller chose
// and put it back after each test.
class Device : public testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        saved_ = driver ? driver : "";
        // Kept apart from saved_, which is empty both for an unset variable and for one set to
        // nothing.
        had_ = driver != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        log.setEcho(false);
    }
    void TearDown() override {
        if (had_)
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

    // Waits until the count goes strictly past the given one. It gives up after five seconds, so a
    // device that stays silent fails the test and doesn't hang it.
    bool waitForFrames(const Mixer& mixer, uint64_t beyond) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.framesRendered() <= beyond) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    Log log;

private:
    std::string saved_;
    bool had_ = false;
};

TEST_F(Device, OpensOnTheDummyDriverPullsFromTheMixerAndCloses) {
    Mixer mixer;
    AudioPlayer music(mixer);
    music.setClip(GeneratedClips::bassTrack(mixer.sampleRate()));
    music.setLoop(true);
    music.play();

    for (int round = 0; round < 2; ++round) {  // and opens again after closing
        AudioDevice device(mixer, &log);
        ASSERT_TRUE(device.open()) << device.error();
        EXPECT_TRUE(device.isOpen());
        EXPECT_EQ(device.driver(), std::string(std::getenv("SDL_AUDIODRIVER")));
        // The device may settle on a rate of its own, so after opening both must report the same
        // one.
        EXPECT_EQ(mixer.sampleRate(), device.sampleRate());
        EXPECT_TRUE(mixer.deviceDriven());
        // The return value is the number of frames rendered. Zero here means the music can't be
        // moved forward twice, once by the game and once by the callback.
        EXPECT_EQ(mixer.advance(1.0 / 60.0), 0u) << "the device is the clock";

        EXPECT_TRUE(waitForFrames(mixer, mixer.framesRendered())) << "the callback pulls frames";
        std::vector<float> bins;
        music.getSpectrum(bins, 0, 1024);
        // With 1024 bins at 48000 Hz a bin is about 23.4 Hz wide, so these three lie near 47, 70
        // and 94 Hz, where a bass track should be heard.
        EXPECT_GT(bins[2] + bins[3] + bins[4], 0.0f) << "the music reached the history";

        device.close();
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(mixer.deviceDriven());
        const uint64_t frames = mixer.framesRendered();
        // Long enough for a callback that survived the close to show up as a changed count.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(mixer.framesRendered(), frames) << "nothing pulls after close";
        EXPECT_EQ(mixer.advance(1.0 / 60.0), size_t(mixer.sampleRate() / 60));
    }
    // Two rounds leave two lines, one for each opening that worked.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(Device, AnUnknownDriverFailsWithOneLogLineAndLeavesTheMixerHeadless) {
    // Overwrites whatever SetUp left in place; TearDown still restores the caller's value.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer(44100);
    AudioDevice device(mixer, &log);
    EXPECT_FALSE(device.open());
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.error().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("audio: ", 0), 0u) << log.lines()[0];
    EXPECT_FALSE(mixer.deviceDriven());
    EXPECT_EQ(mixer.sampleRate(), 44100);
    // A failed open leaves the rate alone, so a sixtieth of a second is 44100 / 60 = 735 frames.
    EXPECT_EQ(mixer.advance(1.0 / 60.0), 735u);
}

}  // namespace
}  // namespace av

// The engine's audio: the mixer's clock, sources in scenes and clips by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/ControlsFixture.hpp"
#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace av {
namespace {


class Sources : public test::SceneTest {
protected:
    // Tests call load() before using this, with an empty scene when they need only the audio.
    AudioSystem& audio() const { return AudioSystem::of(*engine); }
};

// With no device open, the frame loop drives the mixer. 60 frames at 1/60 s are one second, 48000
// mixer frames, and three of 0.25 s add 0.75 * 48000 = 36000.
TEST_F(Sources, HeadlessMixerMovesWithGameTime) {
    load(R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true}]})");
    ASSERT_FALSE(audio().deviceOpen());
    frames(60);
    EXPECT_EQ(audio().mixer().framesRendered(), 48000u);
    frames(3, 0.25f);  // uneven frames add up the same
    EXPECT_EQ(audio().mixer().framesRendered(), 48000u + 36000u);
    EXPECT_EQ(&audio(), engine->system<AudioSystem>());  // one per engine
}

// Covers the path from scene data to sound: playOnAwake starts a source unless it is set to false,
// and a button reaches Play and Stop through a target made of object id and component type.
TEST_F(Sources, PlayOnAwakeLoopAndTheBindableOperations) {
    load(R"({"id": "musica", "name": "Musica", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true, "volume": 1.5}]},
            {"id": "porta", "name": "Porta", "components": [{"type": "AudioSource", "clip": "door", "playOnAwake": false}]},
            {"id": "parar", "name": "Parar", "components": [{"type": "Button", "onClick": [{"target": "@musica#AudioSource", "call": "Stop"}]}]},
            {"id": "tocar", "name": "Tocar", "components": [{"type": "Button", "onClick": [{"target": "@porta#AudioSource", "call": "Play"}]}]})");
    frames(1);
    AudioSource& music = component<AudioSource>("Musica");
    AudioSource& door = component<AudioSource>("Porta");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);  // clamped like the player
    EXPECT_FALSE(door.isPlaying());
    // Five seconds, longer than the track, so a source that ignored its loop setting would have
    // stopped by now.
    frames(5 * 60);  // the 4 s track loops on
    EXPECT_TRUE(music.isPlaying());

    press("Parar");
    press("Tocar");
    frames(1);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(door.isPlaying());
    // Half a second, enough for the door sound to end without being stopped.
    frames(30);  // the 0.35 s door sound plays once
    EXPECT_FALSE(door.isPlaying());
}

// The broken source comes first in the scene, so the second one playing shows that its failure did
// not end the waking of the others. One log line after two frames shows that the clip is not
// looked up again on each frame.
TEST_F(Sources, AnUnknownClipFailsThatWakeOnlyAndSaysWhy) {
    load(R"({"id": "mau", "name": "Mau", "components": [{"type": "AudioSource", "clip": "pagode"}]},
            {"id": "bom", "name": "Bom", "components": [{"type": "AudioSource", "clip": "engineHum", "loop": true}]})");
    frames(2);
    EXPECT_FALSE(component<AudioSource>("Mau").isPlaying());
    EXPECT_TRUE(component<AudioSource>("Bom").isPlaying());
    EXPECT_EQ(logLinesWith("unknown clip 'pagode'"), 1u);
}

// A description is either a full clip name or "sine", a frequency and an optional amplitude. The
// frequency must be above 0 and below half the sample rate, so 24000 is refused at 48000 Hz. An
// amplitude of 1.5, a trailing word or part of a name, such as "bass", is refused as well.
TEST_F(Sources, ClipDescriptions) {
    load("");
    struct Case {
        const char* description;
        bool valid;
    };
    for (const Case& c : {Case{"bassTrack", true}, Case{"engineHum", true}, Case{"door", true}, Case{"sine 60", true},
                          Case{"sine 93.75 0.5", true}, Case{"", false}, Case{"bass", false}, Case{"sine", false},
                          Case{"sine -5", false}, Case{"sine 24000", false}, Case{"sine 60 1.5", false},
                          Case{"sine 60 0.5 extra", false}, Case{"sine sixty", false}}) {
        SCOPED_TRACE(c.description);
        if (c.valid) {
            auto clip = audio().clip(c.description);
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->frames(), 0u);
            EXPECT_EQ(clip->sampleRate(), audio().sampleRate());
            // Compares pointers, not samples: asking again must return the same clip object.
            EXPECT_EQ(audio().clip(c.description), clip);  // made once, shared
        } else {
            EXPECT_THROW(audio().clip(c.description), std::invalid_argument);
        }
    }
}

// Whole cycles: the loop joins without a jump.
TEST_F(Sources, SineClipsLoopCleanly) {
    load("");
    for (const char* d : {"sine 60", "sine 93.75", "sine 0.5"}) {
        SCOPED_TRACE(d);
        auto clip = audio().clip(d);
        const auto& s = clip->samples();
        // A sine that starts at zero is steepest there, so its first step is the largest. When
        // whole cycles fit, the last sample is one such step before the start, and the wrap is no
        // bigger than a normal step. At 60 Hz and 48000 samples per second a cycle is 800 samples.
        const float step = std::abs(s[1] - s[0]);
        EXPECT_LE(std::abs(s.front() - s.back()), step * 1.01f);
    }
}

// SDL reads the driver when its audio starts; put back what the caller had.
class Windowed : public Sources {
protected:
    void SetUp() override {
        Sources::SetUp();
        // An unset variable and an empty one are different states, so had_ is kept beside the
        // text. The text is copied because the pointer from getenv() may not survive a later
        // setenv().
        const char* d = std::getenv("SDL_AUDIODRIVER");
        had_ = d != nullptr;
        saved_ = d ? d : "";
    }
    void TearDown() override {
        Sources::TearDown();
        if (had_) setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    bool had_ = false;
    std::string saved_;
};

// With a device open, its callback pulls the frames. advance() has to return 0 then, or each frame
// of the game would move the players a second time. The total is not compared with a number, since
// the device runs on its own time.
TEST_F(Windowed, TheDeviceIsTheClock) {
    // Has to be set before load(), which starts the audio. "dummy" is SDL's driver that needs no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    load(R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true}]})",
         /*headless=*/false);
    ASSERT_TRUE(audio().deviceOpen()) << logLinesWith("audio:");
    EXPECT_TRUE(audio().mixer().deviceDriven());
    EXPECT_EQ(audio().mixer().advance(1.0), 0u);  // frames never mix a second time
    frames(2);
    EXPECT_TRUE(component<AudioSource>("Som").isPlaying());
}

TEST_F(Windowed, NoSoundCardMeansTheGameTimeClock) {
    // A driver name SDL does not have makes opening the device fail, even on a machine with a
    // sound card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    load(R"({"id": "som", "name": "Som", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true}]})",
         /*headless=*/false);
    EXPECT_FALSE(audio().deviceOpen());
    EXPECT_EQ(logLinesWith("the game plays without sound"), 1u);
    // The same 48000 frames for one second as in the headless test: without a device the mixer
    // goes back to game time.
    frames(60);
    EXPECT_EQ(audio().mixer().framesRendered(), 48000u);  // the spectrum still moves
}

}  // namespace
}  // namespace av

namespace av {
namespace {

// Only the shown car's stereo plays: hiding stops a source, showing plays it again from the
// start when it plays on awake.
TEST_F(Sources, HiddenSourcesFallSilentAndShownOnesPlayAgain) {
    // The first two sources sit on child objects and the test switches their parents, so the
    // change has to reach down the tree.
    load(R"({"id": "carro1", "name": "Carro1", "children": [
              {"id": "som1", "name": "Som1", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true}]}]},
            {"id": "carro2", "name": "Carro2", "children": [
              {"id": "som2", "name": "Som2", "components": [{"type": "AudioSource", "clip": "door", "playOnAwake": false}]}]},
            {"id": "som3", "name": "Som3", "components": [{"type": "AudioSource", "clip": "pagode"}]})");
    frames(1);
    AudioSource& one = component<AudioSource>("Som1");
    AudioSource& two = component<AudioSource>("Som2");
    // Started by hand, as it does not play on awake. When its parent is shown again, it must stay
    // silent even though it was playing when hidden.
    two.play();
    frames(1);
    ASSERT_TRUE(one.isPlaying());
    ASSERT_TRUE(two.isPlaying());

    object("Carro1").setActive(false);
    object("Carro2").setActive(false);
    frames(1);
    EXPECT_FALSE(one.isPlaying());
    EXPECT_FALSE(two.isPlaying());

    frames(30);
    object("Carro1").setActive(true);
    object("Carro2").setActive(true);
    frames(1);
    EXPECT_TRUE(one.isPlaying());
    // One frame after being shown, a restarted track is at most about 1/60 s in. The limit of two
    // frames leaves room for that but not for the position it had when hidden plus another frame.
    EXPECT_LT(one.player().time(), 2.0 / 60.0);  // from the start
    EXPECT_FALSE(two.isPlaying());                // it does not play on awake

    // Disabling only the component, with its object still active, silences it too.
    one.setEnabled(false);
    frames(1);
    EXPECT_FALSE(one.isPlaying());

    // A source whose clip never loaded fails its step when shown again, and the frame goes on.
    object("Som3").setActive(false);
    frames(1);
    object("Som3").setActive(true);
    frames(1);
    // One line from loading the scene and one from showing the object again: the clip is looked up
    // once more on that step, not on each frame.
    EXPECT_EQ(logLinesWith("unknown clip 'pagode'"), 2u);
}

}  // namespace
}  // namespace av

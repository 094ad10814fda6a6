/*
 * Runs short play scripts on a headless engine and checks that the game's commands for ads and the
 * connection reach the local network and the reachability service. A script is parsed whole before
 * it runs, so a line can fail at two stages: a malformed one stops the parse, while a value out of
 * range counts as a failure during the run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AdsFixture.hpp"
#include "platform/play/PlayScript.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

class PlayCommands : public ::testing::Test {
protected:
    PlayCommands() {
        EngineOptions options = quietOptions();
        engine = std::make_unique<Engine>(gameRegistry(), options);
    }
    // Runs the text; the number of failed lines, and what they said.
    int run(const std::string& text) {
        // Dropped so that a failure message shows only this run's output.
        out.str("");
        PlayScript script(*engine, out, gameCommands());
        std::string error;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(script.parse(text, "test.play", error)) << error;
        script.run();
        return script.failures();
    }
    std::unique_ptr<Engine> engine;
    std::ostringstream out;
};

TEST_F(PlayCommands, AdsSettingsReachTheLocalNetwork) {
    EXPECT_EQ(run("ads fill 0.25\nads delay 2\nads length 0.5\n"), 0) << out.str();
    const auto& s = localNetwork(*engine).settings();
    EXPECT_EQ(s.fillRate, 0.25);
    EXPECT_EQ(s.loadDelay, 2.0);
    EXPECT_EQ(s.showLength, 0.5);
}

TEST_F(PlayCommands, BadAdsLinesFailAndChangeNothing) {
    // Values out of range fail as they run; malformed lines as the script is read, so
    // nothing of theirs runs (not even the good line before).
    for (const char* line : {"ads fill 1.5", "ads fill -0.1", "ads delay -1"}) EXPECT_EQ(run(std::string(line) + "\n"), 1) << line;
    for (const char* line : {"ads length x", "ads speed 3", "ads fill", "ads", "ads fill 1 2", "offline now"}) {
        PlayScript script(*engine, out, gameCommands());
        std::string error;
        EXPECT_FALSE(script.parse(std::string("ads fill 0.5\n") + line + "\n", "test.play", error)) << line;
        EXPECT_EQ(error.rfind("test.play:2: ", 0), 0u) << error;
    }
    const auto& s = localNetwork(*engine).settings();
    // The defaults, not the 0.5 of the good first line, which shows that a rejected script runs
    // none of its lines.
    EXPECT_EQ(s.fillRate, 1.0);
    EXPECT_EQ(s.loadDelay, 0.5);
    EXPECT_EQ(s.showLength, 5.0);
}

TEST_F(PlayCommands, OfflineAndOnlineForceTheConnection) {
    Reachability& r = Reachability::of(*engine);
    // The probe reports no network, so a reachable answer can only come from the command.
    r.setProbe([] { return NetworkReachability::NotReachable; });
    EXPECT_EQ(run("online\n"), 0);
    EXPECT_TRUE(r.reachable()) << "online holds whatever the machine's network";
    EXPECT_EQ(run("offline\n"), 0);
    EXPECT_FALSE(r.reachable());
}

TEST_F(PlayCommands, AdsCloseEndsTheCoverWithoutAReward) {
    LocalAdNetwork& n = localNetwork(*engine);
    RewardBasedVideoAd& video = n.rewardBasedVideo();
    video.loadAd(AdRequest{}, "ca-app-pub-3940256099942544/5224354917");
    n.advance(1.0);
    video.show();
    ASSERT_TRUE(n.cover());
    // The six seconds outlast the default 5 s video, so a reward that was only delayed would be
    // counted.
    EXPECT_EQ(run("ads close\nseconds 6\n"), 0);
    EXPECT_FALSE(n.cover());
    EXPECT_EQ(n.rewardsRaised(), 0u);
}

}  // namespace
}  // namespace av::test

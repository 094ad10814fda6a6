// The game's command line in windowed runs: a screenshot after N frames, play scripts that
// play the same windowed as headless, and a driver too old for the GL version.
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

// Each test runs the game's binary as a separate process and judges it from outside, by its exit
// status, its output and error streams, and the files it leaves. Every run gets a data directory
// inside the test's own temporary folder, so nothing saved by one test reaches another. The tests
// of play scripts run the same script with and without a window and compare the two.
class WindowedCommandLineTest : public EngineTest {
protected:
    fs::path data() const { return folder.path() / "data"; }
    TempFolder folder{"avenida-windowed"};
};

TEST_F(WindowedCommandLineTest, AScreenshotAfterSomeFramesThenQuit) {
    const fs::path picture = folder.path() / "menu.png";
    // The frame count ends the run by itself; without it the test would have no way to close the
    // window.
    const RunResult r = runBinary({"--scene", "Menu", "--data-dir", data().string(), "--locale", "pt_BR", "--screenshot",
                                   picture.string(), "--frames", "4"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Image image;
    std::string error;
    ASSERT_TRUE(readPng(picture, image, error)) << error;
    // The game's 1280 x 720, made to fit the display's usable area (the offscreen driver's is
    // 1024 x 768, the size of a small screen), in its own shape.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The game ran in its own process, so the test starts SDL's video here to ask for the
    // display's bounds, and must ask before shutting it down again.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_LE(image.width, std::min(1280, usable.w));
    EXPECT_LE(image.height, std::min(720, usable.h));
    // On a usable area 1024 wide the picture is 1024 x 576: the width sets the scale and the
    // height follows, well under the 768 there is.
    EXPECT_NEAR(static_cast<double>(image.width) / image.height, 16.0 / 9.0, 0.01);
    // A blank picture would pass the size checks, so the number of colours shows that something
    // was drawn.
    EXPECT_GT(colours(image, 0, 0, image.width, image.height), 20u);
    EXPECT_EQ(linesWith(r.err, "Screenshot saved"), 1u);
}

TEST_F(WindowedCommandLineTest, AScreenshotNeedsAWindow) {
    const RunResult r = runBinary({"--headless", "--data-dir", data().string(), "--screenshot",
                                   (folder.path() / "x.png").string()});
    // Status 2 marks a command line that is refused, apart from the 1 of a driver that is too old.
    // The one line of error has to name the option at fault.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(folder.path() / "x.png"));
}

TEST_F(WindowedCommandLineTest, ADriverTooOldSaysSoOnceAndQuits) {
    // Mesa can be told to offer less than the game asks for.
#if defined(AVENIDA_GLES)
    const char *override = "MESA_GLES_VERSION_OVERRIDE=2.0", *needs = "needs OpenGL ES 3.0", *offers = "offers OpenGL ES 2.0";
#else
    const char *override = "MESA_GL_VERSION_OVERRIDE=3.0", *needs = "needs OpenGL 3.3", *offers = "offers OpenGL 3.0";
#endif
    // The second argument is the environment setting for this run alone. The name override is
    // legal for a variable, as C++ gives the word a meaning only in class and member declarations.
    const RunResult r = runBinary({"--data-dir", data().string(), "--frames", "3"}, override);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(linesWith(r.err, needs), 1u) << r.err;
    // The log is checked as well as the error stream, since it has to hold the complaint once too,
    // along with the version the driver offers.
    const std::string log = readFile(data() / "avenida.log");
    EXPECT_EQ(linesWith(log, needs), 1u) << log;
    EXPECT_NE(log.find(offers), std::string::npos) << log;
}

TEST_F(WindowedCommandLineTest, APlayScriptPlaysTheSameWindowedAsHeadless) {
    // The script's prints are what the two runs are compared by: the money shown before and after
    // the gift code, and the stored value at the end.
    const fs::path script = folder.write("menu.play",
                                         "frames 10\n"
                                         "print DataGame.Result\n"
                                         "press bonusdiario.receber\n"
                                         "print text Dinheiro.MoneyUI\n"
                                         "type CampoPresente rodagrave777\n"
                                         "press name BotaoPresente\n"
                                         "seconds 2\n"
                                         "print text Dinheiro.MoneyUI\n"
                                         "print store \"Dinheiro\"\n"
                                         "expect DataGame.Result > 0\n");
    // Each label gets its own data directory, so the second run does not start from the money and
    // the used code that the first one stored. The fixed seed gives both runs the same random
    // draws.
    auto play = [&](const std::string& label, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--scene", "Menu", "--data-dir", (folder.path() / label).string(), "--locale",
                                         "pt_BR", "--seed", "7", "--play", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runBinary(args);
    };
    const RunResult headless = play("headless", {"--headless"});
    const RunResult windowed = play("windowed", {});
    ASSERT_EQ(headless.status, 0) << headless.out << headless.err;
    ASSERT_EQ(windowed.status, 0) << windowed.out << windowed.err;
    // Only the output stream has to match. The error stream differs by design, as the windowed run
    // reports its window there.
    EXPECT_EQ(windowed.out, headless.out);
    EXPECT_EQ(linesWith(windowed.err, "Window open"), 1u) << windowed.err;
    EXPECT_EQ(linesWith(headless.err, "Window open"), 0u);
}

TEST_F(WindowedCommandLineTest, TheDeliveryJobPlaysTheSameWindowedAsHeadless) {
    // The jobs' own script: draw a job, load it, drive the GPS route, get paid.
    const fs::path script = sourceDir() / "tests" / "jobs" / "cidade_entrega.play";
    // The script is read from the source tree, so a missing file is reported by its path here and
    // not as a failed run of the game.
    ASSERT_TRUE(fs::exists(script)) << script;
    auto play = [&](const std::string& label, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--scene", "Cidade", "--data-dir", (folder.path() / label).string(), "--locale",
                                         "pt_BR", "--play", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runBinary(args);
    };
    // The headless run is the reference, so its failure ends the test. A failing windowed run
    // still goes on to the comparison, which shows where the two part.
    const RunResult headless = play("headless", {"--headless"});
    const RunResult windowed = play("windowed", {});
    ASSERT_EQ(headless.status, 0) << headless.out << headless.err;
    EXPECT_EQ(windowed.status, 0) << windowed.out << windowed.err;
    EXPECT_EQ(windowed.out, headless.out);
    EXPECT_EQ(linesWith(windowed.err, "Window open"), 1u) << windowed.err;
}

TEST_F(WindowedCommandLineTest, TheScreenshotCommandOfPlayScripts) {
    const fs::path picture = folder.path() / "shot.png";
    const fs::path script = folder.write("shot.play", "frames 3\nscreenshot " + picture.string() + "\nsay done\n");
    const RunResult windowed = runBinary({"--data-dir", data().string(), "--play", script.string()});
    EXPECT_EQ(windowed.status, 0) << windowed.out << windowed.err;
    EXPECT_TRUE(fs::exists(picture));
    // The windowed run's picture has to go first, or the check that the headless run writes none
    // would find the old file.
    fs::remove(picture);
    const RunResult headless = runBinary({"--headless", "--data-dir", data().string(), "--play", script.string()});
    // In a script the command is passed over with a message on the output stream and the run still
    // succeeds, unlike the --screenshot option, which a headless run refuses with status 2.
    EXPECT_EQ(headless.status, 0) << headless.out << headless.err;
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_NE(headless.out.find("no window in a headless run"), std::string::npos) << headless.out;
}

}  // namespace
}  // namespace av::test

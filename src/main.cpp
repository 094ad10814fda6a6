// avenida: the game, windowed or headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "game/GameRegistration.hpp"
#include "navigation/GpsBake.hpp"
#include "platform/app/DataFolder.hpp"
#include "platform/app/Engine.hpp"
#include "platform/io/SceneChecker.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/window/WindowedLoop.hpp"
#include "platform/window/WindowedGame.hpp"

namespace {

// Whole numbers of 0 or more (a count of frames, a seed): digits only, so "-3" is not read as a
// huge unsigned value and "ten" is not called out of range.
const CLI::Validator kWholeNumber(
    [](std::string& value) -> std::string {
        if (!value.empty() && value.size() <= 18 && value.find_first_not_of("0123456789") == std::string::npos) return "";
        return "expected a whole number of 0 or more, got '" + value + "'";
    },
    "N");
const CLI::Validator kSeconds(
    [](std::string& value) -> std::string {
        try {
            size_t used = 0;
            const double v = std::stod(value, &used);
            if (used == value.size() && v >= 0.0 && v < 1e9) return "";
        } catch (...) {
        }
        return "expected a number of seconds of 0 or more, got '" + value + "'";
    },
    "S");

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "avenida";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/avenida";
    return std::filesystem::current_path() / "avenida-data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"avenida: drive, customise and deliver around town"};
    std::string scene = "Menu";
    bool headless = false, check = false, offline = false;
    int frames = -1;
    double seconds = -1;
    std::string playFile, dataDir, locale, scenesDir, bakeScene, screenshot;
    uint64_t seed = 1;
    cli.add_option("--scene", scene, "scene to start in");
    cli.add_flag("--headless", headless, "run without a window, at a fixed 1/60 s a frame");
    cli.add_option("--frames", frames, "run this many frames, then quit")->check(kWholeNumber);
    cli.add_option("--seconds", seconds, "run this many seconds of game time, then quit")->check(kSeconds);
    cli.add_option("--play", playFile, "play script to run")->check(CLI::ExistingFile);
    cli.add_option("--data-dir", dataDir, "folder for the settings and the log (default: the user's data folder)");
    cli.add_option("--locale", locale, "locale for money and numbers, such as pt_BR (default: the device's)");
    auto* seedOption =
        cli.add_option("--seed", seed, "seed of the random numbers (default: the clock; a play script: 1)")->check(kWholeNumber);
    cli.add_flag("--offline", offline, "play as if the device had no network");
    cli.add_flag("--check-scenes", check, "check every scene's contract and exit");
    cli.add_option("--bake-gps", bakeScene, "store the GPS graph of SCENE (a name or a file) from its waypoints and exit");
    cli.add_option("--scenes-dir", scenesDir, "folder of the scene files (default: the game's)")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", screenshot, "write a PNG of the last frame to this file, then quit (needs a window)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        // One clear line; CLI11's own exit() adds "Run with --help for more information."
        std::cerr << e.what() << '\n';
        return 2;
    }

    // The shipped data next to an installed executable, else the source tree of this build.
    const auto data = av::findGameData(av::executableFolder());
    if (!data) {
        std::cerr << "No game data (scenes/ and config/avenida.json) in:";
        for (const auto& folder : av::gameDataCandidates(av::executableFolder())) std::cerr << ' ' << folder.string();
        std::cerr << '\n';
        return 1;
    }
    av::EngineOptions options;
    options.sceneFolder = *data / "scenes";
    options.configFile = *data / "config" / "avenida.json";
    if (!scenesDir.empty()) options.sceneFolder = scenesDir;

    // Every component type and play-script command the game's scenes and scripts may name.
    av::ComponentRegistry registry;
    av::PlayCommands commands;
    av::registerGame(registry, commands);

    if (!bakeScene.empty()) return av::bakeGpsScene(registry, bakeScene, options.sceneFolder, std::cout, std::cerr);

    if (check) {
        const auto problems = av::checkScenes(registry, options.sceneFolder, options.configFile);
        for (const auto& p : problems) std::cout << p << '\n';
        if (problems.empty()) std::cout << "Every scene passed the check.\n";
        return problems.empty() ? 0 : 1;
    }

    // Windowed wherever a window can open; --headless keeps the null renderer and fixed frames.
    const bool windowed = !headless && av::displayAvailable();
    if (!screenshot.empty() && !windowed) {
        std::cerr << "--screenshot: needs a window (no display here, or --headless)\n";
        return 2;
    }
    options.headless = !windowed;
    // A player's session draws new jobs each time; a play script repeats unless it asks otherwise.
    if (seedOption->count() == 0 && playFile.empty())
        seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) & 0x3FFFFFFFFFFFFull;
    options.seed = seed;
    options.locale = locale;
    // Checked before the engine starts, which would log its own fallback line first.
    if (!locale.empty() && !av::Formatter(locale).valid()) {
        std::cerr << "--locale: unknown locale '" << locale << "'\n";
        return 2;
    }
    // The data folder, its log and its settings are made only once every argument is known good.
    const std::filesystem::path dataFolder = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
    {
        std::error_code ec;
        const auto status = std::filesystem::status(dataFolder, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            std::cerr << "--data-dir: cannot use '" << dataFolder.string() << "' as a data folder\n";
            return 2;
        }
    }

    av::Engine engine(registry, options);
    // In the log file only, so a session can be played again with --seed; the terminal keeps to problems.
    engine.log().setEcho(false);
    engine.log().write("Random seed " + std::to_string(seed));
    engine.log().write("Game data from " + data->string());
    engine.log().setEcho(options.echoLog);
    if (offline) engine.config().set("offline", "true");
    if (!engine.scenes().exists(scene)) {
        std::cerr << "--scene: no scene named '" << scene << "'\n";
        return 2;
    }
    av::PlayScript script(engine, std::cout, commands);
    if (!playFile.empty()) {
        std::string error;
        if (!script.parseFile(playFile, error)) {
            std::cerr << error << '\n';
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec || !std::filesystem::is_directory(dataFolder)) {
        std::cerr << "--data-dir: cannot use '" << dataFolder.string() << "' as a data folder\n";
        return 2;
    }
    engine.openDataFolder(dataFolder);

    if (!headless && !windowed) engine.log().write("No display: running headless");
    av::WindowedLoop* loop = nullptr;
    if (windowed) {
        av::WindowedSettings settings;
        settings.window = av::rememberedWindow(engine);
        settings.screenshotFolder = dataDir.empty() ? av::picturesFolder() : std::filesystem::path(dataDir);
        // The photo mode's pictures: the desktop's pictures folder where there is one.
        const auto pictures = av::picturesFolder();
        engine.application().setPicturesFolder(std::filesystem::is_directory(pictures, ec) ? pictures
                                                                                          : dataFolder / "pictures");
        loop = av::openGameWindow(engine, settings);
        if (!loop) return 1;
    }

    if (!engine.scenes().loadNow(scene)) return 2;

    bool ok = true;
    const std::optional<std::filesystem::path> picture =
        screenshot.empty() ? std::nullopt : std::optional<std::filesystem::path>(screenshot);
    if (!playFile.empty()) {
        ok = script.run();
        if (picture && !engine.application().quitRequested()) ok = av::screenshotNow(engine, *picture) && ok;
    } else if (windowed) {
        // Real time, each frame at most 0.1 s; a screenshot alone is of the first frame.
        if (picture && frames < 0 && seconds < 0) frames = 1;
        loop->run(frames, seconds, picture);
        if (picture && !std::filesystem::exists(*picture)) ok = false;
    } else {
        long long total = frames >= 0 ? frames : seconds >= 0 ? static_cast<long long>(seconds / av::kFrame + 0.5) : -1;
        for (long long i = 0; (total < 0 || i < total) && !engine.application().quitRequested(); ++i) engine.frame(av::kFrame);
    }
    engine.shutdown();
    return ok ? 0 : 1;
}

/*
 * Sets up the windowed run around an Engine: checks for a display, picks the pictures folder,
 * restores the saved window and installs a WindowedLoop as an engine system. The script commands
 * and screenshotNow look that system up by type, so a headless run is an engine where the lookup
 * gives null. Settings come from environment variables, the user-dirs.dirs file and the engine's
 * store.
 */
#include "platform/window/WindowedGame.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/window/WindowedLoop.hpp"

namespace av {

namespace {

// An unset variable and an empty one both come back as an empty string, so callers test only for
// empty.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Bilder" from user-dirs.dirs.
std::filesystem::path fromUserDirs(const std::filesystem::path& home) {
    const std::string config = environment("XDG_CONFIG_HOME");
    std::ifstream in((config.empty() ? home / ".config" : std::filesystem::path(config)) / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The prefix test comes first, so back() is not reached on an empty line. For
        // XDG_PICTURES_DIR="$HOME/Bilder" the key takes 18 of the 31 characters and the closing
        // quote 1, leaving the 12 of $HOME/Bilder.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        return value;
    }
    return {};
}

void cmdScreenshot(PlayScript& script, const PlayScript::Line& line) {
    if (!script.engine().system<WindowedLoop>()) {
        script.out() << "screenshot: no window in a headless run, nothing written\n";
        return;
    }
    if (!screenshotNow(script.engine(), line.words[1])) script.fail(line, "screenshot: " + line.words[1] + " not written");
}

// A press is a finger on the screen: under a full-screen ad it lands on the ad, so the script
// is told at once rather than left to find a press that did nothing.
std::string refusePressUnderAd(PlayScript& script) {
    const auto* ads = script.engine().system<LocalAdNetwork>();
    const auto cover = ads ? ads->cover() : std::nullopt;
    if (!cover) return "";
    // Rounded up so that the wait named is long enough: 4.2 s left reads as 5.
    return "an ad covers the screen for " + std::to_string(static_cast<int>(std::ceil(cover->left))) +
           " s more: wait (seconds S) or close it (ads close) first";
}

}  // namespace

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    return !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty() ||
           !environment("SDL_VIDEODRIVER").empty();
#else
    return true;
#endif
}

std::filesystem::path picturesFolder() {
    if (const std::string direct = environment("XDG_PICTURES_DIR"); !direct.empty()) return direct;
    const std::filesystem::path home = environment("HOME");
    if (home.empty()) return std::filesystem::current_path();
    if (auto configured = fromUserDirs(home); !configured.empty()) return configured;
    return home / "Pictures";
}

WindowSettings rememberedWindow(Engine& engine) {
    const SettingsStore& store = engine.store();
    WindowSettings w;
    // Both keys must be there, or the 1280 x 720 defaults stay; one saved side is not mixed with a
    // default.
    if (store.hasKey("JanelaLargura") && store.hasKey("JanelaAltura"))
        w.width = store.getInt("JanelaLargura"), w.height = store.getInt("JanelaAltura");
    w.fullScreen = store.getInt("TelaCheia") == 1;
    const Size2 fitted = fitWindow({w.width, w.height}, usableDisplayArea());
    w.width = fitted.width;
    w.height = fitted.height;
    return w;
}

WindowedLoop* openGameWindow(Engine& engine, const WindowedSettings& settings) {
    std::string error;
    auto loop = WindowedLoop::open(engine, settings, error);
    if (!loop) {
        engine.log().write(error);
        return nullptr;
    }
    // Taken before the move, which leaves loop empty. The engine has the loop from then on, so
    // callers must not delete this pointer.
    WindowedLoop* raw = loop.get();
    engine.addSystem(std::move(loop));
    return raw;
}

bool screenshotNow(Engine& engine, const std::filesystem::path& file) {
    auto* loop = engine.system<WindowedLoop>();
    return loop && loop->screenshotNow(file);
}

void registerWindowCommands(PlayCommands& commands) {
    // cmdScreenshot reads words[1] without checking, so the count here must stay at two: the
    // command and FILE.
    commands.add({"screenshot", "FILE", wordsOf(2), cmdScreenshot});
    commands.addPressGuard("ad cover", refusePressUnderAd);
}

}  // namespace av

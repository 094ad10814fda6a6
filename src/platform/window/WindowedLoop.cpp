/*
 * Ends each engine frame by drawing the scene and widgets, swapping, pacing and reading the input
 * for the next one. open builds the parts in dependency order, and run drives Engine::frame in
 * real time, which comes back here through frameEnd. Screenshot requests from run, from pump and
 * from the game itself meet in the single screenshot_ slot, which drawAndShow empties when it next
 * draws.
 */
#include "platform/window/WindowedLoop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <SDL2/SDL.h>

#include "platform/app/ProcessClock.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/render/gl/Screenshot.hpp"
#include "platform/ui/draw/UiPainter.hpp"

namespace av {

std::unique_ptr<WindowedLoop> WindowedLoop::open(Engine& engine, const WindowedSettings& settings, std::string& error) {
    auto window = Window::open(settings.window, error);
    if (!window) return nullptr;
    // The constructor is private, so make_unique cannot reach it. From here a failed step destroys
    // loop, and the window with it.
    std::unique_ptr<WindowedLoop> loop(new WindowedLoop(engine, std::move(window), settings));
    loop->renderer_ = GlRenderer::create(engine, error);
    if (!loop->renderer_) return nullptr;
    loop->ui_ = std::make_unique<UiPainter>(*loop->window_, engine.log(), settings.dpi);
    engine.log().write("Window open: " + loop->window_->glVersion() + " on " + loop->window_->glRenderer());
    return loop;
}

WindowedLoop::WindowedLoop(Engine& engine, std::unique_ptr<Window> window, const WindowedSettings& settings)
    : engine_(engine), settings_(settings), window_(std::move(window)) {}

WindowedLoop::~WindowedLoop() {
    // What holds GL objects goes while the context is still there.
    ui_.reset();
    renderer_.reset();
}

void WindowedLoop::sceneWillChange() { renderer_->sceneWillChange(); }

void WindowedLoop::requestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }

void WindowedLoop::frameEnd() {
    drawAndShow();
    pace();
    pump();
}

void WindowedLoop::drawAndShow() {
    const Size2 drawable = window_->drawableSize();
    renderer_->draw(drawable.width, drawable.height);
    ui_->draw(engine_, pump_);
    pump_.widgetsSawPointer();

    // A picture the game itself asked for (the photo mode's).
    if (auto asked = engine_.application().takeScreenshotRequest()) screenshot_ = std::move(asked);
    // There is one slot, so the game's own request replaces any still waiting. The pixels are read
    // after the widgets are drawn and before the swap, since the back buffer's contents are
    // undefined once swapped.
    if (screenshot_) {
        const Image picture = readFramebuffer(drawable.width, drawable.height);
        std::string error;
        if (writePng(picture, *screenshot_, error)) {
            screenshotReport_ = "Screenshot saved: " + screenshot_->string();
        } else {
            screenshotReport_ = "Screenshot not saved: " + error;
        }
        engine_.log().write(screenshotReport_);
        // Cleared after a failure too, so a bad path is tried and logged once, not every frame.
        screenshot_.reset();
    }
    window_->swap();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        char line[64];
        std::snprintf(line, sizeof line, "First frame shown %.3f s after start", secondsSinceStart());
        engine_.log().write(line);
    }
}

void WindowedLoop::pace() {
    const int fps = engine_.application().targetFrameRate();
    // A positive target such as 60 turns vsync off and leaves the rate to pacer_; 0 or less turns
    // vsync on.
    window_->setVsync(fps <= 0);
    pacer_.wait(fps);
    // Nothing shows while minimised, and the swap may not wait: do not spin.
    if (window_->minimized()) SDL_Delay(50);
}

void WindowedLoop::pump() {
    pump_.pump(engine_, *window_, ui_->focus(), [this](const SDL_Event& e) { ui_->processEvent(e); });
    if (pump_.takeScreenshotRequest()) requestScreenshot(screenshotName(settings_.screenshotFolder));
}

void WindowedLoop::run(long long frames, double seconds, const std::optional<std::filesystem::path>& screenshot) {
    using Clock = std::chrono::steady_clock;
    std::error_code ec;
    if (screenshot) std::filesystem::remove(*screenshot, ec);
    auto last = Clock::now();
    const double start = engine_.time().time;
    for (long long i = 0; frames < 0 || i < frames; ++i) {
        if (engine_.application().quitRequested()) return;
        if (seconds >= 0 && engine_.time().time - start >= seconds) break;
        const auto now = Clock::now();
        // Caps the step after a stall: a 2 s pause still advances the game by only 0.1 s.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        // Requested before the frame, because frameEnd draws inside engine_.frame. With frames = 3
        // this is i = 2; a negative frames never matches.
        if (screenshot && i == frames - 1) requestScreenshot(*screenshot);
        engine_.frame(dt);
        // Returns rather than breaks, or the code after the loop would run an extra frame and take
        // the picture again.
        if (screenshot && i == frames - 1) return;
    }
    // Stopped by time: one more frame for the picture.
    if (screenshot && !engine_.application().quitRequested()) screenshotNow(*screenshot);
}

bool WindowedLoop::screenshotNow(const std::filesystem::path& file) {
    // An older picture of the same name must not pass for this one.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    requestScreenshot(file);
    engine_.frame(kFrame);
    // The result of writePng does not come back through frame, so the file's presence, after the
    // removal above, is what tells success.
    return std::filesystem::exists(file, ec);
}

}  // namespace av

#pragma once
// The windowed run's loop. It owns the window, the renderer, the widgets' painter, the input
// events and the frame pacer, and closes every engine frame the same way:
//
//   frame (the engine's steps 1-8) -> draw (the scene, then the widgets over it, and a
//   screenshot when one is due) -> swap -> pace -> pump (the next frame's input)
//
// It is the engine system that does this at the end of the frame, so a play script or a test
// that calls Engine::frame gets a windowed frame too. The widgets' presses, slider moves and
// typing gathered while drawing and pumping are queued on the engine and run at the next
// frame's input step, like every other input.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/window/EventPump.hpp"
#include "platform/window/FramePacer.hpp"
#include "platform/window/Window.hpp"

namespace av {

class GlRenderer;
class UiPainter;

struct WindowedSettings {
    WindowSettings window;
    // Where F12 puts its pictures.
    std::filesystem::path screenshotFolder = ".";
    // The display's pixels an inch for the widgets' sizes; 0: as the display says.
    float dpi = 0.0f;
};

class WindowedLoop : public EngineSystem {
public:
    // Opens the window and readies the renderer and the widgets; null with the reason when
    // that cannot be done (the reason is also the one line the caller logs).
    static std::unique_ptr<WindowedLoop> open(Engine& engine, const WindowedSettings& settings, std::string& error);
    ~WindowedLoop() override;

    // Draw, swap, pace and pump, after the engine's own steps.
    void frameEnd() override;
    void sceneWillChange() override;

    // Frames at real time (each frame's time as measured, at most 0.1 s) until the game
    // quits, `frames` frames have run or `seconds` of game time have passed (negative: no
    // limit). With a screenshot file, the last frame's picture is written there.
    void run(long long frames, double seconds, const std::optional<std::filesystem::path>& screenshot);

    // The picture of the next frame goes to file (PNG), with the widgets on it.
    void requestScreenshot(std::filesystem::path file);
    // One more frame, with its picture written to file; false when nothing could be written.
    bool screenshotNow(const std::filesystem::path& file);
    // What the last screenshot wrote, or why it failed.
    const std::string& lastScreenshotReport() const { return screenshotReport_; }

    Window& window() { return *window_; }
    EventPump& events() { return pump_; }
    GlRenderer& renderer() { return *renderer_; }
    const UiPainter& widgets() const { return *ui_; }

private:
    WindowedLoop(Engine& engine, std::unique_ptr<Window> window, const WindowedSettings& settings);
    void drawAndShow();
    void pace();
    void pump();

    Engine& engine_;
    WindowedSettings settings_;
    std::unique_ptr<Window> window_;  // first in, last out: the GL context outlives the rest
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiPainter> ui_;
    EventPump pump_;
    FramePacer pacer_;
    std::optional<std::filesystem::path> screenshot_;
    std::string screenshotReport_;
    bool firstFrameShown_ = false;  // its time since start logged
};

}  // namespace av

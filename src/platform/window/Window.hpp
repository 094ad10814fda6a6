#pragma once
// The game's window and its GL context (SDL2). Desktop builds ask for OpenGL 3.3 core,
// AVENIDA_GLES builds for OpenGL ES 3.0. A driver that cannot give that gets one message
// window saying so, and the caller one line for the log, instead of a crash later.
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace av {

struct WindowSettings {
    std::string title = "avenida";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

struct Size2 {
    int width = 0;
    int height = 0;
};

// The largest window of the wanted shape that fits the display's usable area (less a margin
// for the window's frame and title), never larger than wanted nor smaller than 320 x 240.
Size2 fitWindow(Size2 wanted, Size2 usable);
// The usable area of the first display (without panels and docks); {0, 0} without video.
Size2 usableDisplayArea();

// "4.5 (Core Profile) Mesa 22.3.6" or "OpenGL ES 3.2 Mesa 22.3.6": false when no version is in it.
bool parseGlVersion(const std::string& text, int& major, int& minor);

class Window {
public:
    // Null with the reason in `error` when the window or its context cannot be had.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }

    // In the window system's points (mouse coordinates), and in pixels (what GL draws), as
    // the window system has the window (see NativeWindowSize.hpp): the picture, the widgets'
    // layout and the pointer all go by these.
    Size2 size() const;
    Size2 drawableSize() const;
    // Asks the window system for the size again: on every size event and after a switch to or
    // from full screen (the event pump and toggleFullScreen call it).
    void refreshSize();

    void toggleFullScreen();
    bool fullScreen() const;
    bool minimized() const;
    // Waits for the display's refresh on swap, when the driver lets it.
    void setVsync(bool on);
    void swap();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string glVersion_, glRenderer_;
    std::optional<Size2> native_;  // the window system's own figure, where SDL's may be wrong
    int vsync_ = -2;
};

}  // namespace av

/*
 * Opens the game's window with an OpenGL context, refuses drivers below the version the build
 * needs, and answers for the window's size and modes. open() starts SDL's subsystems, creates
 * window and context, checks the version and only then sets vsync and reads the size. Every
 * failure leaves a message in error and returns null. Once the Window object exists, its
 * destructor undoes whatever was reached, so the early returns need no cleanup of their own. Sizes
 * come from native_ where the window system gives one, otherwise from SDL.
 */
#include "platform/window/Window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/render/gl/Gl.hpp"
#include "platform/window/NativeWindowSize.hpp"

namespace av {

namespace {

#if defined(AVENIDA_GLES)
constexpr int kMajor = 3, kMinor = 0;
constexpr const char* kApi = "OpenGL ES";
#else
constexpr int kMajor = 3, kMinor = 3;
constexpr const char* kApi = "OpenGL";
#endif

void askForContext() {
    // SDL keeps these attributes globally, so any set earlier are dropped first. They must be in
    // place before the window is created, because its pixel format is chosen from them.
    SDL_GL_ResetAttributes();
#if defined(AVENIDA_GLES)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// What the driver offers when asked for nothing in particular, for the message.
std::string offeredVersion(SDL_Window* window) {
    SDL_GL_ResetAttributes();
#if defined(AVENIDA_GLES)
    // Of the same API: a plain context would be desktop GL, whose version says nothing here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#endif
    // Creating the context also makes it current, so its version can be read at once. The text is
    // copied before the context that owns it is deleted.
    SDL_GLContext plain = SDL_GL_CreateContext(window);
    if (!plain) return "";
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string version = text ? text : "";
    SDL_GL_DeleteContext(plain);
    return version;
}

std::string tooOld(const std::string& offered) {
    char need[32];
    std::snprintf(need, sizeof need, "%s %d.%d", kApi, kMajor, kMinor);
    std::string message = std::string("avenida needs ") + need + " or newer, but this graphics driver ";
    // A plain context's version reads "3.0 Mesa 22.3.6"; say what it is a version of.
    const bool named = offered.rfind("OpenGL", 0) == 0;
    // "2.1 Mesa" becomes "offers OpenGL 2.1 Mesa" in a desktop build; text that already starts
    // with "OpenGL", as ES versions do, is used unchanged.
    message += offered.empty() ? "could not give it" : "offers " + (named ? offered : std::string(kApi) + " " + offered);
    return message + ". Updating the graphics driver should fix this.";
}

// The GL driver stays mapped until the process ends, as it would on a device anyway:
// unloading it at SDL_Quit only turns what its globals hold into leaks for leak checkers.
void keepDriverLoaded() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::vector<std::string> drivers;
    // Sees only libraries that are mapped now, so it has to run after a context was tried and
    // before SDL unloads the driver.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string::npos || name.find("libEGL_") != std::string::npos ||
                name.find("libGLX_") != std::string::npos)
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            // Zero lets the walk go on to the next library.
            return 0;
        },
        &drivers);
    // Outside the walk: dlopen takes the loader's lock.
    for (const auto& name : drivers) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

bool parseGlVersion(const std::string& text, int& major, int& minor) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        int a = 0, b = 0, used = 0;
        // "OpenGL ES 3.2 Mesa" is read from its first digit and gives 3 and 2. sscanf does not
        // count %n, so a full match returns 2.
        if (std::sscanf(text.c_str() + i, "%d.%d%n", &a, &b, &used) == 2 && used > 0) {
            major = a;
            minor = b;
            return true;
        }
        // Only the first number is tried. On failure major and minor keep the caller's values.
        return false;
    }
    return false;
}

Size2 fitWindow(Size2 wanted, Size2 usable) {
    if (wanted.width <= 0 || wanted.height <= 0) wanted = {1280, 720};
    // An area without size means the display could not be measured, so the wish stands.
    if (usable.width <= 0 || usable.height <= 0) return wanted;
    // Room for the frame and the title bar the window system adds around it.
    const double room = std::min(static_cast<double>(usable.width - 16) / wanted.width,
                                 static_cast<double>(usable.height - 48) / wanted.height);
    // The tighter side decides: 1600x900 in a usable 816x648 has ratios 800/1600 = 0.5 and 600/900
    // = 0.67, so it becomes 800x450. A window that already fits is never enlarged.
    if (room >= 1.0) return wanted;
    Size2 fitted{static_cast<int>(wanted.width * room), static_cast<int>(wanted.height * room)};
    // The floor holds even where the display is smaller, and as each side is raised alone the
    // proportions may change.
    fitted.width = std::max(fitted.width, 320);
    fitted.height = std::max(fitted.height, 240);
    return fitted;
}

Size2 usableDisplayArea() {
    // SDL counts subsystem starts, so this pair works before any window exists and leaves an open
    // one's video running.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    SDL_Rect r{};
    Size2 area;
    if (SDL_GetDisplayUsableBounds(0, &r) == 0) area = {r.w, r.h};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return area;
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    // Fingers are read as touch events; a mouse made from the first one would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("No window: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the subsystems started, because its destructor stops them.
    std::unique_ptr<Window> w(new Window());
    askForContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                  settings.height, flags);
    if (!w->window_) {
        error = std::string("No window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    int major = 0, minor = 0;
    if (w->context_) {
        SDL_GL_MakeCurrent(w->window_, w->context_);
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        w->glVersion_ = version ? version : "";
        w->glRenderer_ = renderer ? renderer : "";
        // A version that cannot be read counts as 0.0 and so as too old.
        if (!parseGlVersion(w->glVersion_, major, minor)) major = minor = 0;
    }
    // Versions compare as two digits: 3.3 is 33, and 4.1 is 41 and passes.
    if (!w->context_ || major * 10 + minor < kMajor * 10 + kMinor) {
        if (w->context_) SDL_GL_DeleteContext(w->context_);
        // Cleared so that the destructor does not delete the context a second time.
        w->context_ = nullptr;
        error = tooOld(w->glVersion_.empty() ? offeredVersion(w->window_) : w->glVersion_);
        keepDriverLoaded();
        // Shown before the return destroys w, since the box belongs to its window.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "avenida", error.c_str(), w->window_);
        return nullptr;
    }
    keepDriverLoaded();
    // The swap interval applies to the current context, so it cannot be set earlier.
    w->setVsync(true);
    w->refreshSize();
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem. Either may be null
    // when open() gave up halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

Size2 Window::size() const {
    // Where the window system answers (X11), it has no scaled points: points are pixels.
    if (native_) return *native_;
    Size2 s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

Size2 Window::drawableSize() const {
    if (native_) return *native_;
    Size2 s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

// size() and drawableSize() answer from this stored figure, so whatever resizes the window has to
// call this afterwards.
void Window::refreshSize() { native_ = nativeWindowSize(window_); }

void Window::toggleFullScreen() {
    SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    refreshSize();
}

// The desktop flag contains the plain full-screen bit, so either kind of full screen counts.
bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

void Window::setVsync(bool on) {
    const int wanted = on ? 1 : 0;
    // vsync_ holds what was last asked for, so repeating a request does not reach the driver.
    if (vsync_ == wanted) return;
    vsync_ = wanted;
    // Adaptive first: a late frame tears instead of waiting a whole refresh.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached when turning vsync off, or when the driver refuses the adaptive mode and plain vsync
    // has to do.
    SDL_GL_SetSwapInterval(wanted);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace av

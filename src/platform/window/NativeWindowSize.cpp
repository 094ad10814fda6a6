/*
 * Asks the X server for the window's real size in X11 builds, and answers none in the others.
 */
#include "platform/window/NativeWindowSize.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(AVENIDA_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include "platform/window/Window.hpp"

namespace av {

std::optional<Size2> nativeWindowSize(SDL_Window* window) {
#if defined(AVENIDA_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    // A size without area counts as no answer, so callers fall back to SDL's.
    if (attributes.width <= 0 || attributes.height <= 0) return std::nullopt;
    return Size2{attributes.width, attributes.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace av

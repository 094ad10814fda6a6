#pragma once
// The window's size as the window system itself has it, where SDL's figure can be wrong.
//
// On X11 SDL takes a switch to or from full screen as done at once: it reports the display's
// size (or the old one) whether or not the window manager carried the switch out, and keeps
// that figure until the X server says otherwise, which it never does when nothing moved (no
// window manager, one that refuses, one that is slow). The picture is drawn into the real
// window and the mouse comes in the real window's coordinates, so both must follow the real
// size, not SDL's.
#include <optional>

struct SDL_Window;

namespace av {

struct Size2;

// Pixels of the window as the X server has it; none on other window systems (where SDL's
// own figures hold) or when the server cannot be asked.
std::optional<Size2> nativeWindowSize(SDL_Window* window);

}  // namespace av

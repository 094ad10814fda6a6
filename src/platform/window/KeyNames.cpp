#include "platform/window/KeyNames.hpp"

#include <SDL2/SDL.h>

#include <cctype>

namespace av {

std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK: return "escape";  // a phone's back button leaves like Escape
        case SDLK_KP_ENTER: return "enter";
        default: break;
    }
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string mouseButtonName(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return "mouse 0";
        case SDL_BUTTON_RIGHT: return "mouse 1";
        case SDL_BUTTON_MIDDLE: return "mouse 2";
        default: return "mouse " + std::to_string(sdlButton - 1);
    }
}

std::string gamepadButtonName(int sdlButton) {
    static const int kNumbers[] = {
        0,   // A
        1,   // B
        2,   // X
        3,   // Y
        6,   // back
        -1,  // guide
        7,   // start
        8,   // left stick
        9,   // right stick
        4,   // left shoulder
        5,   // right shoulder
        10,  // up
        11,  // down
        12,  // left
        13,  // right
    };
    if (sdlButton < 0 || sdlButton >= static_cast<int>(std::size(kNumbers)) || kNumbers[sdlButton] < 0) return "";
    return "joystick button " + std::to_string(kNumbers[sdlButton]);
}

}  // namespace av

#pragma once
// The names the game's input uses for keys and buttons, as play scripts and components
// write them: "e", "space", "left shift", "up", "return", "escape", "f11", "mouse 0",
// "joystick button 0".
#include <string>

#include <SDL2/SDL_keycode.h>

namespace av {

// "" for keys with no name.
std::string keyName(SDL_Keycode key);
// 0 left, 1 right, 2 middle, as SDL numbers them 1, 3, 2.
std::string mouseButtonName(int sdlButton);
// SDL game-controller buttons in the usual joystick numbering (A 0, B 1, X 2, Y 3, ...).
std::string gamepadButtonName(int sdlButton);

}  // namespace av

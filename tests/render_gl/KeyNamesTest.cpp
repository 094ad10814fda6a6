// The names window events give keys and buttons: the ones scripts and components use.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/window/KeyNames.hpp"

namespace av {
namespace {

// Checks the mapping from SDL key codes, mouse buttons and gamepad buttons to name strings,
// through three independent functions. The keypad's Enter is "enter" while the main one is
// "return", and the back key shares "escape" with Esc.
TEST(KeyNamesTest, KeysAsTheGameNamesThem) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_e, "e"},          {SDLK_t, "t"},         {SDLK_SPACE, "space"},      {SDLK_LSHIFT, "left shift"},
        {SDLK_UP, "up"},        {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"},  {SDLK_F11, "f11"},
        {SDLK_1, "1"},          {SDLK_KP_ENTER, "enter"}, {SDLK_AC_BACK, "escape"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(keyName(key), name) << SDL_GetKeyName(key);
}

TEST(KeyNamesTest, MouseAndGamepadButtons) {
    EXPECT_EQ(mouseButtonName(SDL_BUTTON_LEFT), "mouse 0");
    // SDL numbers the middle button 2 and the right one 3, so these names can't come from
    // subtracting one.
    EXPECT_EQ(mouseButtonName(SDL_BUTTON_RIGHT), "mouse 1");
    EXPECT_EQ(mouseButtonName(SDL_BUTTON_MIDDLE), "mouse 2");
    EXPECT_EQ(gamepadButtonName(SDL_CONTROLLER_BUTTON_A), "joystick button 0");
    EXPECT_EQ(gamepadButtonName(SDL_CONTROLLER_BUTTON_Y), "joystick button 3");
    // SDL's own value for Start is 6, so the number isn't simply SDL's index.
    EXPECT_EQ(gamepadButtonName(SDL_CONTROLLER_BUTTON_START), "joystick button 7");
    EXPECT_EQ(gamepadButtonName(SDL_CONTROLLER_BUTTON_GUIDE), "");
    EXPECT_EQ(gamepadButtonName(-1), "");
    EXPECT_EQ(gamepadButtonName(SDL_CONTROLLER_BUTTON_MAX), "");
}

}  // namespace
}  // namespace av

/*
 * Keeps each requested address in order, then logs it when headless or hands it to SDL, whose
 * failure is only logged.
 */
#include "platform/app/Application.hpp"

#include <SDL.h>

#include "platform/app/Log.hpp"

namespace av {

void Application::openUrl(const std::string& address) {
    opened_.push_back(address);
    if (headless_) {
        log_.write("Open link: " + address);
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0) log_.write(std::string("Could not open link: ") + SDL_GetError());
}

}  // namespace av

#include "platform/window/WindowRegistration.hpp"

#include "platform/window/WindowedGame.hpp"

namespace av {

void registerPlatformWindow(ComponentRegistry&) { registerWindowCommands(); }

}  // namespace av

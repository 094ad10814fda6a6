/*
 * Forwards the play commands to registerWindowCommands, which adds the screenshot command and the
 * press guard.
 */
#include "platform/window/WindowRegistration.hpp"

#include "platform/play/PlayCommands.hpp"
#include "platform/window/WindowedGame.hpp"

namespace av {

void registerPlatformWindow(ComponentRegistry&, PlayCommands& commands) { registerWindowCommands(commands); }

}  // namespace av

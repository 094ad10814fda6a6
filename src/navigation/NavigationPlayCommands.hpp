#pragma once

namespace av {

class PlayCommands;

// Adds the GPS's and the autopilot's play-script commands.
void registerNavigationPlayCommands(PlayCommands& commands);

}  // namespace av

#pragma once

namespace av {

class PlayCommands;

// Adds the driving controls' play-script commands.
void registerControlsCommands(PlayCommands& commands);

}  // namespace av

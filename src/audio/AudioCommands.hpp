#pragma once

namespace av {

class PlayCommands;

// Adds the sound system's play-script commands.
void registerAudioCommands(PlayCommands& commands);

}  // namespace av

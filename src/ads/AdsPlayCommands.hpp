#pragma once

namespace av {

class PlayCommands;

// Adds the ads' play-script commands.
void registerAdsPlayCommands(PlayCommands& commands);

}  // namespace av

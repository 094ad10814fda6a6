#pragma once

namespace av {

class PlayCommands;

// Adds the jobs' and the car springs' play-script commands.
void registerJobsCommands(PlayCommands& commands);

}  // namespace av

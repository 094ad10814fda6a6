#pragma once

namespace av {

// Adds the jobs' and the car springs' play-script commands (once per process).
void registerJobsCommands();

}  // namespace av

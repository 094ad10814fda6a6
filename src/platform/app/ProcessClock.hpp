#pragma once
// Seconds since the program started (its static initialisation, just after the system loaded
// its libraries), for the start-up figures in the log.
namespace av {

double secondsSinceStart();

}  // namespace av

/*
 * Measures from a steady clock reading taken at static initialisation, so changing the system time
 * has no effect.
 */
#include "platform/app/ProcessClock.hpp"

#include <chrono>

namespace av {

namespace {

const std::chrono::steady_clock::time_point kStarted = std::chrono::steady_clock::now();

}  // namespace

double secondsSinceStart() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStarted).count(); }

}  // namespace av

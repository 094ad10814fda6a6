#pragma once
// Keeps frames from starting more often than the game's target frame rate
// (Application::targetFrameRate); with no target (0 or less) the swap's vsync paces instead.
#include <chrono>

namespace av {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until the next frame may start. A frame late by more than a whole period
    // starts the count afresh instead of hurrying to catch up.
    void wait(int targetFrameRate);

    // The deadline after this one, from `now`: split out so the rule can be checked by hand.
    static Clock::time_point next(Clock::time_point deadline, Clock::time_point now, Clock::duration period);

private:
    Clock::time_point deadline_{};
};

}  // namespace av

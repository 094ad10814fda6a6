/*
 * Spaces frames by sleeping until a stored deadline and then moving that deadline on by one
 * period.
 */
#include "platform/window/FramePacer.hpp"

#include <thread>

namespace av {

FramePacer::Clock::time_point FramePacer::next(Clock::time_point deadline, Clock::time_point now, Clock::duration period) {
    // With a 10 ms period and the deadline at 100, now 105 gives 110, while now 112 gives 122.
    if (deadline == Clock::time_point{} || now > deadline + period) return now + period;
    return deadline + period;
}

void FramePacer::wait(int targetFrameRate) {
    if (targetFrameRate <= 0) {
        // Forgets the deadline, so a later target starts afresh.
        deadline_ = {};
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    const auto now = Clock::now();
    if (deadline_ != Clock::time_point{} && now < deadline_) std::this_thread::sleep_until(deadline_);
    deadline_ = next(deadline_, now, period);
}

}  // namespace av

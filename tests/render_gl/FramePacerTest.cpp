// The target frame rate's deadlines: steady when frames keep up, no burst of catch-up frames
// after a slow one.
#include <gtest/gtest.h>

#include "platform/window/FramePacer.hpp"

namespace av {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, DeadlinesStepByThePeriodUnlessAFrameIsVeryLate) {
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    const auto period = std::chrono::duration_cast<Clock::duration>(milliseconds(20));
    struct Case {
        const char* name;
        Clock::time_point deadline, now, expected;
    };
    const Case cases[] = {
        {"the first frame", Clock::time_point{}, t0, t0 + period},
        {"early: waits, then the next period", t0 + period, t0 + milliseconds(5), t0 + 2 * period},
        {"a little late: keeps the beat", t0 + period, t0 + milliseconds(35), t0 + 2 * period},
        {"more than a period late: starts afresh", t0 + period, t0 + milliseconds(90), t0 + milliseconds(90) + period},
    };
    for (const Case& c : cases) EXPECT_EQ(FramePacer::next(c.deadline, c.now, period), c.expected) << c.name;
}

}  // namespace
}  // namespace av

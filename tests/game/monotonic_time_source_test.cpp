#include "game/monotonic_time_source.h"

#include <chrono>

#include <gtest/gtest.h>

namespace {

Moment Steady()
{
    return std::chrono::duration_cast<Moment>(std::chrono::steady_clock::now().time_since_epoch());
}

// The source reads the system's monotonic clock, in microseconds: each of
// its readings lies between two of the standard steady clock (the same
// clock on Linux) taken around it, and none goes back.
TEST(MonotonicTimeSource, ReadsTheMonotonicClockInMicroseconds)
{
    const CMonotonicTimeSource source;
    Moment last = source.Now();
    for (int i = 0; i < 1000; ++i) {
        const Moment before = Steady();
        const Moment now = source.Now();
        const Moment after = Steady();
        ASSERT_LE(before, now);
        ASSERT_LE(now, after);
        ASSERT_LE(last, now);
        last = now;
    }
}

}  // namespace

/*
 * Runs a clock without ticking: it keeps the times last given and the moment they came, and
 * subtracts the time passed since whenever a figure is asked for.
 */
#include "panel/game_clock.h"

#include <algorithm>

void CGameClock::Set(const CClockTimes& newTimes, std::optional<ESide> side, Time now)
{
    times = newTimes;
    running = side;
    since = now;
}

void CGameClock::Stop(Time now)
{
    if (!running)
        return;
    (*running == ESide::kWhite ? times.whiteMs : times.blackMs) = Left(*running, now);
    // Only after Left has been read: with no side running, Left would give back the full time last
    // set.
    running.reset();
    since = now;
}

int64_t CGameClock::Left(ESide side, Time now) const
{
    int64_t left = side == ESide::kWhite ? times.whiteMs : times.blackMs;
    if (running == side) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - since);
        left -= std::max<int64_t>(elapsed.count(), 0);
    }
    return std::max<int64_t>(left, 0);
}

std::optional<std::chrono::milliseconds> CGameClock::UntilChange(Time now) const
{
    if (!running)
        return std::nullopt;
    const int64_t left = Left(*running, now);
    if (left <= 0)
        return std::nullopt;
    // The face shows whole tenths below LOW_TIME_MS, whole seconds above:
    // it changes once the time drops below the figure it shows.
    const int64_t step = left < LOW_TIME_MS ? 100 : 1000;
    // With 9730 ms left the wait is 31 ms, down to 9699, where 9.7 becomes 9.6. With 65000 left it
    // is 1 ms.
    return std::chrono::milliseconds(left % step + 1);
}

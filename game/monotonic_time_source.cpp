/*
 * Joins CLOCK_MONOTONIC's seconds and nanoseconds into one Moment, cutting the nanoseconds to its
 * unit.
 */
#include "game/monotonic_time_source.h"

#include <time.h>

Moment CMonotonicTimeSource::Now() const
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec)
           + std::chrono::duration_cast<Moment>(std::chrono::nanoseconds(now.tv_nsec));
}

#ifndef GAME_MONOTONIC_TIME_SOURCE_H
#define GAME_MONOTONIC_TIME_SOURCE_H

#include "game/time_source.h"

// The system's monotonic clock (CLOCK_MONOTONIC): it does not jump when the
// wall clock is set, and its origin is the system's start.
class CMonotonicTimeSource : public CTimeSource {
public:
    Moment Now() const override;
};

#endif

#ifndef GAME_FAKE_TIME_SOURCE_H
#define GAME_FAKE_TIME_SOURCE_H

#include <cassert>

#include "game/time_source.h"

// A time source that stands still until told to move on: what a test
// drives the clock with, so that its times are exact and take no time.
class CFakeTimeSource : public CTimeSource {
public:
    explicit CFakeTimeSource(Moment start = Moment(0)) : now(start) {}

    Moment Now() const override { return now; }
    // Moves on by step, which may not be negative: time never goes back.
    void Advance(Moment step)
    {
        assert(step.count() >= 0);
        now += step;
    }

private:
    Moment now;
};

#endif

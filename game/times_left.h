#ifndef GAME_TIMES_LEFT_H
#define GAME_TIMES_LEFT_H

#include <cassert>
#include <cstdint>

#include "chess/board.h"

// Both sides' times left on the clock at one moment, in whole milliseconds
// (CChessClock::LeftMs): what the record and the events are given of a
// move.
struct CTimesLeft {
    int64_t whiteMs = 0;
    int64_t blackMs = 0;

    int64_t Of(int side) const
    {
        assert(side == COLOUR_WHITE || side == COLOUR_BLACK);
        return side == COLOUR_WHITE ? whiteMs : blackMs;
    }
    bool operator==(const CTimesLeft& other) const
    {
        return whiteMs == other.whiteMs && blackMs == other.blackMs;
    }
};

#endif

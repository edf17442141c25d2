#ifndef GAME_ENGINE_GO_H
#define GAME_ENGINE_GO_H

#include <cstdint>
#include <string>

#include "game/chess_clock.h"

// The times a UCI engine is given to think on the clock, in milliseconds:
// both sides' times left and the increment each gains a move.
struct CClockFigures {
    int64_t whiteMs = 0;
    int64_t blackMs = 0;
    int64_t incrementMs = 0;

    int64_t Of(int side) const { return side == COLOUR_WHITE ? whiteMs : blackMs; }
};

// The figures of clock at t.
CClockFigures ClockFigures(const CChessClock& clock, Moment t);

// The engine's command to think on those times:
// "go wtime 297000 btime 300000 winc 3000 binc 3000". A negative time is
// given as none.
std::string EngineGoLine(const CClockFigures& figures);

#endif

/*
 * Takes both sides' times and the increment at one moment and writes them as a UCI "go" command.
 * ClockFigures passes figures on as they are; only the text turns negatives into 0.
 */
#include "game/engine_go.h"

namespace {

std::string Figure(int64_t ms) { return std::to_string(ms > 0 ? ms : 0); }

}  // namespace

CClockFigures ClockFigures(const CChessClock& clock, Moment t)
{
    CClockFigures figures;
    figures.whiteMs = clock.LeftMs(COLOUR_WHITE, t);
    figures.blackMs = clock.LeftMs(COLOUR_BLACK, t);
    figures.incrementMs = clock.Control().IncrementMs();
    return figures;
}

std::string EngineGoLine(const CClockFigures& figures)
{
    const std::string increment = Figure(figures.incrementMs);
    return "go wtime " + Figure(figures.whiteMs) + " btime " + Figure(figures.blackMs) + " winc "
           + increment + " binc " + increment;
}

/*
 * Checks the "go" line that tells a chess engine both sides' times and increments. A table of
 * hand-made figures tests the wording alone; a second test takes the figures from a running clock
 * and follows them through to the line.
 */
#include "game/engine_go.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The figures are White's time, Black's time and the one increment, which the line repeats as winc
// and binc. A time below zero is sent as 0, as the row with -5 shows.
struct CGoCase {
    CClockFigures figures;
    const char* line;
};

const CGoCase LINES[] = {
    {{300000, 297000, 3000}, "go wtime 300000 btime 297000 winc 3000 binc 3000"},
    {{60000, 60000, 0}, "go wtime 60000 btime 60000 winc 0 binc 0"},
    {{0, 1, 0}, "go wtime 0 btime 1 winc 0 binc 0"},
    {{-5, 86400000, 3600000}, "go wtime 0 btime 86400000 winc 3600000 binc 3600000"},
};

class EngineGo : public testing::TestWithParam<CGoCase> {};

TEST_P(EngineGo, LineOfTheFigures) { EXPECT_EQ(EngineGoLine(GetParam().figures), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(Figures, EngineGo, testing::ValuesIn(LINES));

// The figures are the clock's at that moment, the running side's time
// counted down to it and truncated to whole milliseconds.
TEST(EngineGo, FiguresOfTheClock)
{
    CChessClock clock(CTimeControl(180, 2));
    clock.Start(COLOUR_WHITE, Moment(0));
    clock.MoveReceived(COLOUR_WHITE, milliseconds(10000));
    clock.MoveForwarded(COLOUR_WHITE, milliseconds(10000));
    // The extra half millisecond tells truncation from rounding: Black has 180000 - 15000.5 =
    // 164999.5 left, given as 164999. White has 180000 - 10000 + 2000 = 172000.
    const CClockFigures figures = ClockFigures(clock, milliseconds(25000) + microseconds(500));
    EXPECT_EQ(figures.whiteMs, 172000);
    EXPECT_EQ(figures.blackMs, 164999);
    EXPECT_EQ(figures.incrementMs, 2000);
    EXPECT_EQ(EngineGoLine(figures), "go wtime 172000 btime 164999 winc 2000 binc 2000");
}

}  // namespace

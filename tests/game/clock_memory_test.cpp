// The clock allocates nothing: every one of its operations runs here with
// every allocation of this thread failing (tests/support/allocations.h).
#include <pthread.h>

#include <gtest/gtest.h>

#include "game/chess_clock.h"
#include "tests/support/allocations.h"

namespace {

using std::chrono::milliseconds;

// The expected sum mixes units: LeftMs gives milliseconds and Left().count() microseconds, so
// Black's untouched 180 s adds 180000000. White's 180003 is 180000 less the 1000 used before the
// first receipt, plus the increment of 2000, less the 997 from the second forwarding at 1003 to
// the reading at 2000.
TEST(ChessClockMemory, AllocatesNothing)
{
    const CTimeControl control(180, 2);
    int64_t left = 0;
    int running = COLOUR_NONE;
    FailAllocationsOn(pthread_self());
    CChessClock clock(control);
    clock.Start(COLOUR_WHITE, milliseconds(0));
    clock.MoveReceived(COLOUR_WHITE, milliseconds(1000));
    clock.MoveReceived(COLOUR_WHITE, milliseconds(1001));
    clock.MoveForwarded(COLOUR_WHITE, milliseconds(1002));
    clock.MoveForwarded(COLOUR_WHITE, milliseconds(1003));
    left += clock.LeftMs(COLOUR_WHITE, milliseconds(2000))
            + clock.Left(COLOUR_BLACK, milliseconds(2000)).count();
    running = clock.Running();
    const bool flagKnown = clock.FlagFallAt().has_value();
    clock.CheckFlag(milliseconds(2000));
    // White's time runs out at 1003 + 181000 = 182003, well before this moment.
    clock.CheckFlag(milliseconds(1000000));
    clock.Stop(milliseconds(1000001));
    // Allocation must work again before the checks, since a failing expectation builds its message
    // on the heap.
    StopFailingAllocations();
    EXPECT_EQ(left, 180003 + 180000000);
    EXPECT_EQ(running, COLOUR_WHITE);
    EXPECT_TRUE(flagKnown);
    EXPECT_EQ(clock.Flagged(), COLOUR_WHITE);
}

}  // namespace

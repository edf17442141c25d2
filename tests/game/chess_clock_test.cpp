#include "game/chess_clock.h"

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/fake_time_source.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int W = COLOUR_WHITE;
constexpr int B = COLOUR_BLACK;
constexpr int NONE = COLOUR_NONE;
constexpr int64_t NO_FLAG = -1;

// What happens to the clock, at a time in milliseconds of the game.
enum class EOp {
    kStart,    // black has joined; side's time runs
    kReceive,  // a move of side reached the referee
    kForward,  // the referee forwarded side's move
    kCheck,    // the poll loop asks for the flag
    kStop,     // the game is over
};

struct CStep {
    EOp op;
    int side;  // kCheck, kStop: the side expected to flag, or NONE
    int64_t atMs;
    EClockMove expected = EClockMove::kTimed;  // kReceive
};

// The clock after the steps, at atMs: After(at, white's time left, black's,
// the running side, the moment of its flag fall, the side whose flag fell).
struct CAfter {
    int64_t atMs;
    int64_t whiteMs, blackMs;
    int running;
    int64_t flagAtMs;  // FlagFallAt(), or NO_FLAG
    int flagged;
};

CAfter After(int64_t atMs, int64_t whiteMs, int64_t blackMs, int running, int64_t flagAtMs,
             int flagged)
{
    return {atMs, whiteMs, blackMs, running, flagAtMs, flagged};
}

struct CClockCase {
    const char* name;
    const char* control;
    std::vector<CStep> steps;
    CAfter after;
};

CStep Start(int side, int64_t at) { return {EOp::kStart, side, at}; }
CStep Receive(int side, int64_t at, EClockMove expected = EClockMove::kTimed)
{
    return {EOp::kReceive, side, at, expected};
}
CStep Forward(int side, int64_t at) { return {EOp::kForward, side, at}; }
CStep Check(int64_t at, int flags) { return {EOp::kCheck, flags, at}; }
CStep Stop(int64_t at, int flags) { return {EOp::kStop, flags, at}; }

const EClockMove OUT = EClockMove::kOutOfTurn;
const EClockMove LATE = EClockMove::kFlagFell;
const EClockMove NOT = EClockMove::kNotCounted;

// 3+2 is 180000 ms and 2000 a move; 1+0 60000 and none; 1+5 60000 and 5000.
const CClockCase CASES[] = {
    {"before the start no time runs", "3+2", {}, After(50000, 180000, 180000, NONE, NO_FLAG, NONE)},
    {"moves before the start are not counted",
     "3+2",
     {Receive(W, 500, NOT), Forward(W, 600), Start(W, 1000)},
     After(11000, 170000, 180000, W, 181000, NONE)},
    {"white's time runs from the start",
     "3+2",
     {Start(W, 1000)},
     After(31000, 150000, 180000, W, 181000, NONE)},
    {"the first move stops white's time and adds its increment",
     "3+2",
     {Start(W, 0), Receive(W, 10000)},
     After(20000, 172000, 180000, NONE, NO_FLAG, NONE)},
    {"black's time runs from the forward, not from the arrival",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Forward(W, 10500)},
     After(20500, 172000, 170000, B, 190500, NONE)},
    {"a move each: each side charged its own thinking, with its increment",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Forward(W, 10005), Receive(B, 40005), Forward(B, 40010)},
     After(50010, 162000, 152000, W, 212010, NONE)},
    {"no increment at 1+0",
     "1+0",
     {Start(W, 0), Receive(W, 5000), Forward(W, 5000), Receive(B, 15000), Forward(B, 15000)},
     After(15000, 55000, 50000, W, 70000, NONE)},
    {"black to move first in a set-up position",
     "3+2",
     {Start(B, 0)},
     After(5000, 180000, 175000, B, 180000, NONE)},
    // A move from the side whose time does not run: the side to move is
    // charged the time that ran, nobody gains an increment, and the turn
    // (the running time) passes to the sender.
    {"black moves while white's time runs",
     "3+2",
     {Start(W, 0), Receive(B, 7000, OUT)},
     After(7000, 173000, 180000, NONE, NO_FLAG, NONE)},
    {"after it the sender's time runs",
     "3+2",
     {Start(W, 0), Receive(B, 7000, OUT), Forward(B, 7001)},
     After(17001, 173000, 170000, B, 187001, NONE)},
    {"two moves in a row: the second gains nothing, and the sender's time runs",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Receive(W, 12000, OUT), Forward(W, 12001), Forward(W, 12002)},
     After(22002, 162000, 180000, W, 184002, NONE)},
    {"no time runs until the last of the moves is forwarded",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Receive(W, 12000, OUT), Forward(W, 12001)},
     After(30000, 172000, 180000, NONE, NO_FLAG, NONE)},
    // A reply that reaches the referee before the move it answers was
    // forwarded (no window can do that) took no time of its side's.
    {"a reply before the forward: in no time, with its increment",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Receive(B, 10001), Forward(W, 10002)},
     After(20000, 172000, 182000, NONE, NO_FLAG, NONE)},
    {"after it white's time runs from the reply's forward",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Receive(B, 10001), Forward(W, 10002), Forward(B, 10003)},
     After(20003, 162000, 182000, W, 182003, NONE)},
    {"a forward of no move changes nothing",
     "3+2",
     {Start(W, 0), Forward(W, 5000), Forward(B, 6000)},
     After(10000, 170000, 180000, W, 180000, NONE)},
    {"a second forward of one move changes nothing",
     "3+2",
     {Start(W, 0), Receive(W, 10000), Forward(W, 11000), Forward(W, 15000)},
     After(21000, 172000, 170000, B, 191000, NONE)},
    // Flag fall.
    {"white's flag falls when its time is up",
     "1+0",
     {Start(W, 0), Check(59999, NONE), Check(60000, W)},
     After(70000, 0, 60000, NONE, NO_FLAG, W)},
    {"black's flag falls when its time is up",
     "1+0",
     {Start(W, 0), Receive(W, 1000), Forward(W, 1000), Check(60999, NONE), Check(61000, B)},
     After(70000, 59000, 0, NONE, NO_FLAG, B)},
    {"a flag found late fell all the same: no time is left",
     "1+0",
     {Start(W, 0), Check(90000, W)},
     After(90000, 0, 60000, NONE, NO_FLAG, W)},
    {"a flag falls once",
     "1+0",
     {Start(W, 0), Check(60000, W), Check(61000, NONE)},
     After(61000, 0, 60000, NONE, NO_FLAG, W)},
    {"a move that comes when the time is up: the flag fell first, no increment",
     "1+5",
     {Start(W, 0), Receive(W, 60000, LATE)},
     After(60000, 0, 60000, NONE, NO_FLAG, W)},
    {"a move of the other side when the time is up: the flag of the side to move fell",
     "1+5",
     {Start(W, 0), Receive(B, 60001, LATE)},
     After(60001, 0, 60000, NONE, NO_FLAG, W)},
    {"after a flag the clock stands for good",
     "1+5",
     {Start(W, 0), Check(60000, W), Receive(B, 61000, NOT), Forward(B, 61001),
      Receive(W, 62000, NOT), Forward(W, 62001)},
     After(100000, 0, 60000, NONE, NO_FLAG, W)},
    {"no flag falls between a move and its forward",
     "1+0",
     {Start(W, 0), Receive(W, 59000), Check(200000, NONE)},
     After(200000, 1000, 60000, NONE, NO_FLAG, NONE)},
    {"stopping charges the running side",
     "3+2",
     {Start(W, 0), Stop(10000, NONE)},
     After(50000, 170000, 180000, NONE, NO_FLAG, NONE)},
    {"nothing counts once stopped",
     "3+2",
     {Start(W, 0), Stop(10000, NONE), Receive(W, 11000, NOT), Forward(W, 11001)},
     After(50000, 170000, 180000, NONE, NO_FLAG, NONE)},
    {"stopping after the time is up is a flag fall",
     "1+0",
     {Start(W, 0), Stop(70000, W)},
     After(70000, 0, 60000, NONE, NO_FLAG, W)},
    {"stopping before the start",
     "3+2",
     {Stop(5000, NONE), Start(W, 6000)},
     After(20000, 180000, 180000, NONE, NO_FLAG, NONE)},
};

class ChessClockRules : public testing::TestWithParam<CClockCase> {};

TEST_P(ChessClockRules, TimesLeftAndFlag)
{
    const CClockCase& c = GetParam();
    const std::optional<CTimeControl> control = CTimeControl::Parse(c.control);
    ASSERT_TRUE(control.has_value());
    CChessClock clock(*control);
    CFakeTimeSource time;
    auto advanceTo = [&time](int64_t ms) {
        ASSERT_GE(milliseconds(ms), time.Now());
        time.Advance(milliseconds(ms) - time.Now());
    };
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const CStep& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        advanceTo(step.atMs);
        switch (step.op) {
        case EOp::kStart:
            clock.Start(step.side, time.Now());
            break;
        case EOp::kReceive:
            EXPECT_EQ(clock.MoveReceived(step.side, time.Now()), step.expected);
            break;
        case EOp::kForward:
            clock.MoveForwarded(step.side, time.Now());
            break;
        case EOp::kCheck:
            EXPECT_EQ(clock.CheckFlag(time.Now()), step.side);
            break;
        case EOp::kStop:
            EXPECT_EQ(clock.Stop(time.Now()), step.side);
            break;
        }
    }
    const CAfter& after = c.after;
    advanceTo(after.atMs);
    EXPECT_EQ(clock.LeftMs(W, time.Now()), after.whiteMs);
    EXPECT_EQ(clock.LeftMs(B, time.Now()), after.blackMs);
    EXPECT_EQ(clock.Running(), after.running);
    EXPECT_EQ(clock.Flagged(), after.flagged);
    const std::optional<Moment> flagAt = clock.FlagFallAt();
    if (after.flagAtMs == NO_FLAG)
        EXPECT_FALSE(flagAt.has_value());
    else
        EXPECT_EQ(flagAt, Moment(milliseconds(after.flagAtMs)));
}

std::string CaseName(const testing::TestParamInfo<CClockCase>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum((unsigned char)*c) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Games, ChessClockRules, testing::ValuesIn(CASES), CaseName);

// The flag of each side falls to the microsecond at FlagFallAt(), where a
// poll loop that waits for that moment wakes: not one before.
TEST(ChessClock, FlagFallsAtTheMomentGiven)
{
    const CTimeControl control(60, 1);
    for (const int side : {W, B}) {
        SCOPED_TRACE(side == W ? "white" : "black");
        CChessClock clock(control);
        const Moment start = microseconds(1234567);
        clock.Start(W, start);
        if (side == B) {
            clock.MoveReceived(W, start + microseconds(2500001));
            clock.MoveForwarded(W, start + microseconds(2500333));
        }
        const std::optional<Moment> flagAt = clock.FlagFallAt();
        ASSERT_TRUE(flagAt.has_value());
        EXPECT_EQ(clock.Left(side, *flagAt - microseconds(1)), microseconds(1));
        EXPECT_EQ(clock.CheckFlag(*flagAt - microseconds(1)), NONE);
        EXPECT_EQ(clock.Running(), side);
        EXPECT_EQ(clock.CheckFlag(*flagAt), side);
        EXPECT_TRUE(clock.Stopped());
    }
}

// A move in the last microsecond is in time; at the flag's moment it is
// late.
TEST(ChessClock, MoveInTheLastMicrosecondCounts)
{
    const CTimeControl control(60, 2);
    CChessClock inTime(control);
    inTime.Start(W, Moment(0));
    EXPECT_EQ(inTime.MoveReceived(W, milliseconds(60000) - microseconds(1)), EClockMove::kTimed);
    EXPECT_EQ(inTime.Left(W, milliseconds(70000)), milliseconds(2000) + microseconds(1));

    CChessClock late(control);
    late.Start(W, Moment(0));
    EXPECT_EQ(late.MoveReceived(W, milliseconds(60000)), EClockMove::kFlagFell);
    EXPECT_EQ(late.Flagged(), W);
}

// Times are kept to the microsecond: what a move takes is charged exactly,
// never rounded to milliseconds move by move.
TEST(ChessClock, ChargesToTheMicrosecond)
{
    CChessClock clock(CTimeControl(60, 0));
    Moment now(0);
    clock.Start(W, now);
    for (int ply = 0; ply < 200; ++ply) {
        const int side = ply % 2 == 0 ? W : B;
        now += microseconds(1999);  // thinking
        ASSERT_EQ(clock.MoveReceived(side, now), EClockMove::kTimed);
        now += microseconds(700);  // the forward
        clock.MoveForwarded(side, now);
    }
    EXPECT_EQ(clock.Left(W, now), milliseconds(60000) - 100 * microseconds(1999));
    EXPECT_EQ(clock.Left(B, now), milliseconds(60000) - 100 * microseconds(1999));
    EXPECT_EQ(clock.LeftMs(W, now), 59800);  // 59800.1 ms, truncated
}

// A moment before the running time started (a caller's stale reading)
// charges nothing: it never gives time back.
TEST(ChessClock, StaleMomentChargesNothing)
{
    CChessClock clock(CTimeControl(180, 2));
    clock.Start(W, milliseconds(10000));
    EXPECT_EQ(clock.Left(W, milliseconds(9000)), milliseconds(180000));
    EXPECT_EQ(clock.CheckFlag(milliseconds(9000)), NONE);
    EXPECT_EQ(clock.MoveReceived(W, milliseconds(9000)), EClockMove::kTimed);
    EXPECT_EQ(clock.Left(W, milliseconds(9000)), milliseconds(182000));
}

// However many moves come at once, increments add up to MAX_TIME_LEFT at
// most.
TEST(ChessClock, IncrementsStopAtTheMostTimeLeft)
{
    CChessClock clock(
        CTimeControl(CTimeControl::MAX_BASE_SECONDS, CTimeControl::MAX_INCREMENT_SECONDS));
    const Moment now(0);
    clock.Start(W, now);
    for (int move = 0; move < 20000; ++move) {
        const int side = move % 2 == 0 ? W : B;
        ASSERT_EQ(clock.MoveReceived(side, now), EClockMove::kTimed);
        clock.MoveForwarded(side, now);
    }
    EXPECT_EQ(clock.Left(W, now), Moment(CChessClock::MAX_TIME_LEFT));
    EXPECT_EQ(clock.Left(B, now), Moment(CChessClock::MAX_TIME_LEFT));
}

}  // namespace

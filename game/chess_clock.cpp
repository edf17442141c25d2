/*
 * Keeps two remaining times and charges the running one only when something happens. MoveReceived
 * charges the mover and passes the turn, MoveForwarded sets the next time running, and CheckFlag
 * or Stop can end it; queries compute from since without changing anything.
 */
#include "game/chess_clock.h"

#include <algorithm>
#include <cassert>

namespace {

[[maybe_unused]] bool IsSide(int side) { return side == COLOUR_WHITE || side == COLOUR_BLACK; }

}  // namespace

CChessClock::CChessClock(const CTimeControl& controlValue)
    : control(controlValue),
      left{std::chrono::milliseconds(control.BaseMs()), std::chrono::milliseconds(control.BaseMs())}
{
}

void CChessClock::Start(int side, Moment t)
{
    assert(IsSide(side));
    if (state != EState::kNotStarted)
        return;
    turn = side;
    state = EState::kRunning;
    since = t;
}

// Lowers left but does not move since, so the caller must leave kRunning afterwards; charging
// again while still running would count the same time twice.
int CChessClock::Charge(Moment t)
{
    if (state != EState::kRunning)
        return COLOUR_NONE;
    const Moment used = std::max(t - since, Moment(0));
    // Using exactly all the time left already loses: with 5000 ms left, the flag falls at 5000 ms,
    // not after.
    if (used >= left[turn]) {
        left[turn] = Moment(0);
        flagged = turn;
        state = EState::kStopped;
        return flagged;
    }
    left[turn] -= used;
    return COLOUR_NONE;
}

EClockMove CChessClock::MoveReceived(int side, Moment t)
{
    assert(IsSide(side));
    if (state == EState::kNotStarted || state == EState::kStopped)
        return EClockMove::kNotCounted;
    if (Charge(t) != COLOUR_NONE)
        return EClockMove::kFlagFell;
    const bool inTurn = side == turn;
    if (inTurn)
        left[side] = std::min<Moment>(left[side] + std::chrono::milliseconds(control.IncrementMs()),
                                      MAX_TIME_LEFT);
    ++unforwarded[side];
    turn = OtherColour(turn);
    state = EState::kWaiting;
    return inTurn ? EClockMove::kTimed : EClockMove::kOutOfTurn;
}

void CChessClock::MoveForwarded(int side, Moment t)
{
    assert(IsSide(side));
    if (unforwarded[side] == 0 || state == EState::kStopped)
        return;
    --unforwarded[side];
    if (state == EState::kWaiting && unforwarded[COLOUR_WHITE] == 0
        && unforwarded[COLOUR_BLACK] == 0) {
        state = EState::kRunning;
        since = t;
    }
}

int CChessClock::CheckFlag(Moment t)
{
    // Returns before Charge while time remains, so polling charges nothing.
    if (state != EState::kRunning || t < since + left[turn])
        return COLOUR_NONE;
    return Charge(t);
}

int CChessClock::Stop(Moment t)
{
    // Must come before the state changes, since Charge does nothing unless the clock is running.
    const int fallen = Charge(t);  // the running time, or the flag that fell by t
    state = EState::kStopped;
    return fallen;
}

Moment CChessClock::Left(int side, Moment t) const
{
    assert(IsSide(side));
    if (state != EState::kRunning || side != turn)
        return left[side];
    return std::max(left[side] - std::max(t - since, Moment(0)), Moment(0));
}

int64_t CChessClock::LeftMs(int side, Moment t) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Left(side, t)).count();
}

std::optional<Moment> CChessClock::FlagFallAt() const
{
    if (state != EState::kRunning)
        return std::nullopt;
    return since + left[turn];
}

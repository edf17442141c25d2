#include "programs/referee/relayed_clock.h"

#include <cassert>

CRelayedClock::CRelayedClock(const CTimeControl& timeControl, const CTimeSource& timeSource,
                             int firstToMove)
    : control(timeControl), first(firstToMove), source(timeSource), clock(timeControl)
{
    assert(first == COLOUR_WHITE || first == COLOUR_BLACK);
}

void CRelayedClock::Joined(Moment t)
{
    if (clock.Started())
        return;
    clock.Start(first, t);
    // White's moves so far reach the referee as the game starts.
    for (uint64_t end : earlyMoves) {
        clock.MoveReceived(COLOUR_WHITE, t);
        unsent[COLOUR_WHITE].push_back(end);
    }
    Forward(COLOUR_WHITE, t);
}

void CRelayedClock::Unjoined()
{
    // A flag that fell stands: the game it decided is over.
    if (!replaceable || !clock.Started() || clock.Stopped())
        return;
    clock = CChessClock(control);
    for (std::deque<uint64_t>& moves : unsent)
        moves.clear();
    sent[COLOUR_WHITE] = sent[COLOUR_BLACK] = 0;  // the next client gets white's bytes again
}

EClockMove CRelayedClock::MoveRead(int side, uint64_t end, Moment t)
{
    assert(side == COLOUR_WHITE || side == COLOUR_BLACK);
    if (side == COLOUR_WHITE && replaceable)
        earlyMoves.push_back(end);
    const EClockMove counted = clock.MoveReceived(side, t);
    if (counted == EClockMove::kTimed || counted == EClockMove::kOutOfTurn) {
        unsent[side].push_back(end);
        // Its bytes may have gone out before it was read whole: then it was
        // forwarded when they did.
        if (end <= sent[side])
            Forward(side, sentAt[side]);
    }
    return counted;
}

void CRelayedClock::Sent(int side, uint64_t upTo, Moment t)
{
    assert(side == COLOUR_WHITE || side == COLOUR_BLACK);
    if (upTo <= sent[side])
        return;
    sent[side] = upTo;
    sentAt[side] = t;
    Forward(side, t);
}

void CRelayedClock::Forward(int side, Moment t)
{
    while (!unsent[side].empty() && unsent[side].front() <= sent[side]) {
        unsent[side].pop_front();
        clock.MoveForwarded(side, t);
    }
}

CTimesLeft CRelayedClock::TimesAt(Moment t) const
{
    return {clock.LeftMs(COLOUR_WHITE, t), clock.LeftMs(COLOUR_BLACK, t)};
}

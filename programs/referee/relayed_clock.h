#ifndef PROGRAMS_REFEREE_RELAYED_CLOCK_H
#define PROGRAMS_REFEREE_RELAYED_CLOCK_H

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "game/chess_clock.h"
#include "game/time_control.h"
#include "game/time_source.h"
#include "game/times_left.h"

// The game's chess clock as the relay sees the moves pass. Each side's
// stream is counted in bytes from its first: a move has reached the
// referee once the last byte of its frame has been read (MoveRead, with
// where its frame ends), and has been forwarded once every byte up to
// there has been written to the other side's socket (Sent). The moments
// come from the time source given; the clock's rules are CChessClock's.
//
// Moves that white sends before black has joined reach the referee when
// black joins (CChessClock::Start). A client connection that ends before
// black has sent anything was not black (the relay waits for the next):
// Unjoined puts the clock back as it was before it joined, with white's
// moves so far to reach it again at the next join, from the first byte.
class CRelayedClock {
public:
    // firstToMove: the side to move in the position the game starts from.
    CRelayedClock(const CTimeControl& control, const CTimeSource& timeSource,
                  int firstToMove = COLOUR_WHITE);
    CRelayedClock(const CRelayedClock&) = delete;
    CRelayedClock& operator=(const CRelayedClock&) = delete;

    Moment Now() const { return source.Now(); }

    // Black has joined at t: the time of the side to move runs.
    void Joined(Moment t);
    // The client that joined has gone before black sent a byte.
    void Unjoined();
    // The client can no longer be replaced (black has sent a byte, or
    // white's bytes are no longer kept for a next one): the clock is kept
    // for it.
    void Settled()
    {
        replaceable = false;
        earlyMoves = {};
    }

    // A move side sent has been read whole at t; its frame ends at byte
    // end of side's stream.
    EClockMove MoveRead(int side, uint64_t end, Moment t);
    // The relay has written side's stream up to byte upTo to the other
    // side's socket, at t.
    void Sent(int side, uint64_t upTo, Moment t);

    // When the running side's flag falls, if a time runs.
    std::optional<Moment> FlagFallAt() const { return clock.FlagFallAt(); }
    // Lets the running side's flag fall if its time is up at t; returns
    // that side, or COLOUR_NONE.
    int CheckFlag(Moment t) { return clock.CheckFlag(t); }
    // Stops the clock at t for good; returns the side whose flag fell by
    // then, or COLOUR_NONE.
    int Stop(Moment t) { return clock.Stop(t); }

    // Both times left at t.
    CTimesLeft TimesAt(Moment t) const;
    const CChessClock& Clock() const { return clock; }

private:
    void Forward(int side, Moment t);

    const CTimeControl control;
    const int first;
    const CTimeSource& source;
    CChessClock clock;
    std::deque<uint64_t> unsent[2];  // where the moves counted and not forwarded end
    uint64_t sent[2] = {0, 0};       // of each stream, the bytes written to the other side
    Moment sentAt[2] = {Moment(0), Moment(0)};  // when the last of them were
    // Until black plays: where white's moves end, from its first byte, so
    // that a next client can be timed from its join.
    std::vector<uint64_t> earlyMoves;
    bool replaceable = true;
};

#endif

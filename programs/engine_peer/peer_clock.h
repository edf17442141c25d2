#ifndef PROGRAMS_ENGINE_PEER_PEER_CLOCK_H
#define PROGRAMS_ENGINE_PEER_PEER_CLOCK_H

#include <optional>
#include <string_view>

#include "events/event.h"
#include "events/line_splitter.h"
#include "game/chess_clock.h"
#include "game/engine_go.h"
#include "game/monotonic_time_source.h"
#include "game/time_control.h"
#include "net/socket.h"

// The clock the engine plays on. The referee keeps the game's clock; its
// events feed (doc/events.md), read as a view reads it, gives both times
// left as each move reached it. The engine's own time has run since the
// referee forwarded the peer's move, a moment before it reached us: the
// engine is given its figure less the time since the move came, and the
// peer's figure as it stands (its time does not run while the engine
// thinks). Without a feed, or when its figures do not come within
// FEED_WAIT_MS of the move, the engine peer's own clock stands in: the same
// rules on the moments the moves pass it (the peer's time runs from our
// move's sending to its move's arrival, the engine's from there to our
// next move).
//
// The feed is read only while the engine waits for its figures, at most a
// line's bytes kept; what it holds beyond them waits in its socket.
class CPeerClock {
public:
    static constexpr int FEED_WAIT_MS = 500;

    // feed: a connection to the referee's events port, or an empty one.
    CPeerClock(const CTimeControl& control, int engineColour, CSocket feed);
    CPeerClock(const CPeerClock&) = delete;
    CPeerClock& operator=(const CPeerClock&) = delete;

    // The peer's move has reached us.
    void PeerMoved();
    // The engine's move has been sent.
    void EngineMoved();

    // The times the engine thinks on now, after plies moves (none: the
    // game's first move, its own clock's).
    CClockFigures Figures(int plies);
    // The referee's clock has stopped (a flag fell, the game was decided):
    // the engine plays on without it.
    bool Stopped() const { return stopped; }
    // The figures come from the referee's feed.
    bool FromFeed() const { return feed.IsOpen(); }
    int EngineColour() const { return engine; }

private:
    // Reads what the feed holds, waiting for it up to waitMs; false once
    // the feed has ended or failed.
    bool ReadFeed(int waitMs);
    void Line(CLineSplitter::EPiece piece, std::string_view line);

    const int engine;
    const CTimeControl control;
    CMonotonicTimeSource source;
    CChessClock own;  // on the moments the moves pass the engine peer
    CSocket feed;
    CLineSplitter splitter;
    Moment peerMovedAt{0};
    int feedPly = -1;  // the ply of the feed's latest figures (0: black's join)
    CClockTimes feedTimes;
    bool joined = false;
    bool stopped = false;
};

#endif

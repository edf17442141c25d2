#ifndef PROGRAMS_LAUNCHER_REPLAY_SERVER_H
#define PROGRAMS_LAUNCHER_REPLAY_SERVER_H

#include <cstddef>
#include <vector>

#include "net/socket.h"

// A step through a replayed game.
enum class EReplayStep { kFirst, kBack, kForward, kLast };

// What a replay sends one reader: a head, always, then the bytes of each
// move up to the position shown.
struct CReplayBytes {
    std::vector<unsigned char> bytes;
    size_t head = 0;           // the bytes sent before any move's
    std::vector<size_t> ends;  // ends[i]: the bytes up to the end of move i + 1

    // How many bytes show the position after plies moves.
    size_t BytesOf(size_t plies) const { return plies == 0 ? head : ends[plies - 1]; }
};

// One listening port of a replay and its one reader at a time (another is
// closed as it comes): the reader is sent the bytes up to the position
// shown as it can take them (they wait here, bounded by the game's), and
// what it sends is read and dropped.
class CReplayStream {
public:
    // Listens on a port the system chooses.
    explicit CReplayStream(const CReplayBytes& replayBytes);
    CReplayStream(const CReplayStream&) = delete;
    CReplayStream& operator=(const CReplayStream&) = delete;

    int Port() const { return listening.LocalPort(); }
    int ListenDescriptor() const { return listening.Get(); }
    int ConnectionDescriptor() const { return connection.Get(); }
    short ConnectionEvents(size_t shown) const;
    // Takes a reader that connects, and sends it what shows shown moves.
    void Accept(size_t shown);
    // Sends what shows shown moves, reads and drops what the reader sent,
    // and closes a connection that ended.
    void Serve(size_t shown);
    // Closes the reader's connection: the next reader is sent everything.
    void Drop();

private:
    CReplayBytes bytes;
    CSocket listening;
    CSocket connection;
    size_t sent = 0;  // of the bytes, those the reader took
};

// A saved game served one position at a time to a watch window, as a
// referee's spectator port serves a game (the moves' frames, GameFrames),
// and to a game panel, as a referee's events feed does (its game event,
// then each move's events). The readers only go forward: a step back drops
// both connections, the launcher starts both windows again in their
// places, and the new ones are sent the game up to the new position.
class CReplayServer {
public:
    // The streams of a game of plies moves (the window's, then the
    // panel's, whose game event names the window's port); the last
    // position is shown at first.
    CReplayServer(CReplayStream& watchStream, CReplayStream& feedStream, size_t gamePlies);
    CReplayServer(const CReplayServer&) = delete;
    CReplayServer& operator=(const CReplayServer&) = delete;

    size_t Plies() const { return plies; }
    size_t Shown() const { return shown; }
    // Takes a step (nothing past either end). Returns true when the
    // windows must be started again: the position went back.
    bool Step(EReplayStep step);

    CReplayStream& Watch() { return watch; }
    CReplayStream& Feed() { return feed; }

private:
    CReplayStream& watch;
    CReplayStream& feed;
    size_t plies;
    size_t shown;
};

#endif

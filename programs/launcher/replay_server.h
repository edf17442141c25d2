#ifndef PROGRAMS_LAUNCHER_REPLAY_SERVER_H
#define PROGRAMS_LAUNCHER_REPLAY_SERVER_H

#include <cstddef>

#include "game_frames/game_frames.h"
#include "net/socket.h"

// A step through a replayed game.
enum class EReplayStep { kFirst, kBack, kForward, kLast };

// Serves a saved game to a watch window, one position at a time, as a
// referee's spectator port serves a game: the watch connects, is sent the
// frames of the moves up to the position shown, and applies them. A board
// that only applies moves cannot go back: a step back closes the watch's
// connection (the launcher ends that window and starts a new one in its
// place), and the next watch to connect is sent the moves up to the new
// position. One watch at a time; what it sends is read and dropped; its
// frames wait here, bounded by the game's, while it does not take them.
class CReplayServer {
public:
    // Listens on a port the system chooses; the last position is shown.
    explicit CReplayServer(const CGameFrames& gameFrames);
    CReplayServer(const CReplayServer&) = delete;
    CReplayServer& operator=(const CReplayServer&) = delete;

    int Port() const { return listening.LocalPort(); }
    size_t Plies() const { return frames.ends.size(); }
    size_t Shown() const { return shown; }

    // Takes a step (nothing past either end). Returns true when the watch
    // window must be started again: the position went back.
    bool Step(EReplayStep step);

    // What to poll: the listening socket (for reading), and the watch's
    // connection, if any, with its events.
    int ListenDescriptor() const { return listening.Get(); }
    int ConnectionDescriptor() const { return connection.Get(); }
    short ConnectionEvents() const;
    // Takes a watch that connects (another is closed at once).
    void Accept();
    // Sends what the watch is owed, reads and drops what it sent, and
    // closes a connection that ended.
    void Serve();

private:
    CGameFrames frames;
    size_t shown;  // the moves of the position shown
    CSocket listening;
    CSocket connection;
    size_t sent = 0;  // of the frames' bytes, those the connection took
};

#endif

#ifndef PROGRAMS_REFEREE_RELAY_H
#define PROGRAMS_REFEREE_RELAY_H

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/referee/announcer.h"
#include "programs/referee/game_events.h"
#include "programs/referee/judge.h"
#include "programs/referee/sockets.h"
#include "programs/referee/spectators.h"

// Relays one game between the server (white) and the client (black): every
// byte of each direction is forwarded unchanged and in order, then judged;
// the spectators and the events feed's views are served last. What the
// game brings about is announced (CAnnouncer): black joining, each move and
// ending, a side leaving, spectators coming and going. One thread, one poll
// loop.
//
// Bounded: at most MAX_BUFFERED bytes of one direction wait in the relay
// while its sender is connected. While they wait, the sender is not read,
// so TCP flow control holds it back, however much it sends and however
// little the other side reads. Its end is watched all the same: a side
// that closes or is reset is seen at once, and what its socket still held
// (no more than its receive buffer) is read, judged and kept for the other.
//
// Each direction ends on its own, as over any TCP connection: once a side
// has ended its sending direction and everything it sent before has been
// delivered, the relay ends its sending to the other side (shuts down that
// socket's sending side), and what the other side sends goes on being
// relayed. The game is over when both directions have ended, when a side's
// connection fails, or when the bytes of a side that has left, and its end,
// are not all taken by the other side's socket CLOSING_MS after it left.
//
// Until black has sent its first byte, a client connection that ends is
// not black leaving: the port takes the next client, which is sent every
// byte white has sent from the start (these are kept until then, as long
// as they are no more than MAX_BUFFERED).
//
// In a game with a clock (the judge's), each side's bytes are timed as
// they are read and as they are written to the other side
// (CRelayedClock), and the wait for the players ends when the running
// side's flag falls, so that it is announced at once.
class CRelay {
public:
    static constexpr size_t MAX_BUFFERED = 64 * 1024;
    // How long the other side of a side that has left may take to take
    // that side's last bytes.
    static constexpr int CLOSING_MS = 2000;

    // Takes the descriptors over: serverSock connected to the server,
    // clientListenSock the port the client joins on, watchListenSock the
    // spectator port or -1, with its seats. The game's events go to
    // announcer, whose views the relay serves.
    CRelay(int serverSock, int clientListenSock, int watchListenSock, CJudge& gameJudge,
           CAnnouncer& announcer, const CSeats& seats = CSeats());
    CRelay(const CRelay&) = delete;
    CRelay& operator=(const CRelay&) = delete;

    // Before Run, for a game resumed: frames (GameFrames) go to white at
    // once, to black when it joins (and to a next client again, as white's
    // bytes do, while black has not played) and to the spectators, first,
    // as if each side had sent them to the other.
    void Resume(const std::vector<unsigned char>& frames);

    // Relays until the game is over (see above), then closes both sides,
    // the spectators and the views after what they are still owed. Returns
    // the side that left first.
    int Run();

private:
    using Clock = std::chrono::steady_clock;

    // How a read from a side went.
    enum class EStream { kOpen, kEnded, kFailed };

    struct CDirection {
        std::vector<unsigned char> pending;  // read from the sender
        size_t start = 0;                    // of pending: bytes before it are delivered
        uint64_t read = 0;                   // bytes read from the sender, from its first
        bool keepDelivered = false;  // delivered bytes are kept (white's, until black plays)
        bool ended = false;          // the sender's stream was read to its end
        bool passedOn = false;       // and its end passed on to the receiver
        bool delivered = false;      // and taken by the receiver's socket
        Clock::time_point endedAt;
        size_t Waiting() const { return pending.size() - start; }
        // Where the bytes not yet taken by the receiver's socket start in
        // the sender's stream.
        uint64_t Forwarded() const { return read - Waiting(); }
        // What counts against MAX_BUFFERED.
        size_t Held() const { return keepDelivered ? pending.size() : Waiting(); }
    };

    bool Joined() const { return client.Get() >= 0; }
    void Watch();
    // How long the wait for the players may last; none: until they send.
    std::optional<std::chrono::microseconds> PollTimeout() const;
    // One read of what side sent, at most most bytes; what it read is
    // forwarded at once, then judged.
    EStream ReadSide(int side, size_t most);
    // The game clock's time now, or none in an untimed game.
    Moment Now() const;
    // Reads side until its stream ends or fails (it has left).
    EStream Drain(int side);
    void Take(int side, size_t count, Moment readAt);
    // Sends what waits for the other side of from; a failure is that
    // side's connection lost.
    void Flush(int from);
    void Serve(int side, short events);
    void SideEnded(int side);
    void SideLost(int side);
    void Left(int side);
    // True while a client connection that ends is not black leaving: black
    // has not played, and the next client can be given all white sent.
    bool Replaceable() const;
    // A client connection that ended before black played.
    void ClientGone();
    void BlackPlays();
    void JoinClient();
    // Passes each ended direction's end on once its bytes are delivered,
    // and tells whether the game is over.
    bool Over();
    // The end: closes everyone after what they are owed.
    int End();

    CSocket sides[2];  // the server (white), the client (black) once joined
    CSocket& server = sides[SIDE_WHITE];
    CSocket& client = sides[SIDE_BLACK];
    CSocket clientPort;
    CDirection directions[2];       // by sending side
    bool lost[2] = {false, false};  // the side's connection failed
    bool blackPlayed = false;
    bool stalled = false;  // a side's bytes were not taken CLOSING_MS after it left
    int leaver = -1;       // the first side that left
    CJudge& judge;
    CSpectators spectators;
    CAnnouncer& announcer;
    CEvents happened;  // to announce
    std::vector<unsigned char> watched;
    std::vector<unsigned char> scratch;  // one read, MAX_BUFFERED
    std::vector<pollfd> fds;
};

#endif

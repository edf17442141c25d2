#ifndef PROGRAMS_REFEREE_RELAY_H
#define PROGRAMS_REFEREE_RELAY_H

#include <poll.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "programs/referee/judge.h"
#include "programs/referee/sockets.h"
#include "programs/referee/spectators.h"

// Relays one game between the server (white) and the client (black): every
// byte of each direction is forwarded unchanged and in order, then judged;
// the spectators are served last. One thread, one poll loop.
//
// Bounded: at most MAX_BUFFERED bytes of one direction wait in the relay.
// While they wait, the sender is not read, so TCP flow control holds it
// back, however much it sends and however little the other side reads.
class CRelay {
public:
    static constexpr size_t MAX_BUFFERED = 64 * 1024;
    // How long a side that is closed at the end may take to take its last
    // bytes and close its end.
    static constexpr int CLOSING_MS = 2000;

    // Takes the descriptors over: serverSock connected to the server,
    // clientListenSock the port the client joins on, watchListenSock the
    // spectator port or -1. The lines of the game go to out, each flushed.
    CRelay(int serverSock, int clientListenSock, int watchListenSock, CJudge& gameJudge,
           std::ostream& out);
    CRelay(const CRelay&) = delete;
    CRelay& operator=(const CRelay&) = delete;

    // Relays until a side leaves (closes, resets or fails), says which,
    // then closes the other side and the spectators after what they are
    // still owed. Returns the side that left.
    int Run();

private:
    struct CDirection {
        std::vector<unsigned char> pending;  // read from one side, not yet taken by the other
        size_t start = 0;                    // of pending: bytes before it are sent
        std::vector<unsigned char> read;     // what this turn read, to judge (MAX_BUFFERED)
        size_t readCount = 0;                // of read
        size_t Waiting() const { return pending.size() - start; }
    };

    bool Joined() const { return client.Get() >= 0; }
    // Reads what side has sent (as much as its direction has room for) and
    // forwards it at once. False when side has left.
    bool ReadSide(int side);
    // Sends what waits for the other side of from. False when that side
    // has left.
    bool Flush(int from);
    void JoinClient();
    void Print(std::vector<std::string>& lines);
    // The end: says who left, closes everyone.
    int End(int leaver);

    CSocket sides[2];  // the server (white), the client (black) once joined
    CSocket& server = sides[SIDE_WHITE];
    CSocket& client = sides[SIDE_BLACK];
    CSocket clientPort;
    CDirection directions[2];  // by sending side
    CJudge& judge;
    CSpectators spectators;
    std::ostream& lines;
    std::vector<std::string> toPrint;
    std::vector<unsigned char> watched;
    std::vector<pollfd> fds;
};

#endif

#ifndef PROGRAMS_REFEREE_SPECTATORS_H
#define PROGRAMS_REFEREE_SPECTATORS_H

#include <poll.h>

#include <cstddef>
#include <string>
#include <vector>

#include "programs/referee/closing.h"
#include "programs/referee/sockets.h"

// The spectator port: every spectator receives the game's messages since
// the start, then each new one as it is relayed. One copy of them is kept,
// and each spectator only an offset into it, so a spectator costs no
// memory of its own. What a spectator sends is read and dropped.
class CSpectators {
public:
    static constexpr size_t MAX_SPECTATORS = 16;
    // A spectator that has this many bytes not yet delivered (held here or
    // in its socket) is cut off.
    static constexpr size_t MAX_PENDING = 256 * 1024;
    // Most bytes of messages kept for late spectators: far more than any
    // game's (a game of a thousand moves is some 20 KiB); only a flood
    // passes it, and the spectators are then closed.
    static constexpr size_t MAX_HISTORY = 1024 * 1024;

    // listenSock: the listening spectator port, taken over; -1 for none.
    explicit CSpectators(int listenSock);
    CSpectators(const CSpectators&) = delete;
    CSpectators& operator=(const CSpectators&) = delete;
    ~CSpectators();

    // Adds relayed messages (whole frames) for every spectator; lines gets
    // what to print. Sends nothing: see Serve.
    void Add(const std::vector<unsigned char>& frames, std::vector<std::string>& lines);
    // Appends the descriptors to poll: the port, then each spectator.
    void AppendPollDescriptors(std::vector<pollfd>& fds) const;
    // After the poll: accepts, reads and drops, and sends each spectator
    // what it is owed; fds points at what AppendPollDescriptors appended
    // (nullptr: nothing was polled since, only send).
    void Serve(const pollfd* fds, std::vector<std::string>& lines);
    // Stops listening, and hands over every spectator with what it is
    // still owed. The bytes live as long as this object.
    void TakeForClosing(std::vector<CClosing>& closing);

    size_t Count() const { return spectators.size(); }

private:
    struct CSpectator {
        int fd;
        int number;
        size_t sent;  // bytes of history it has taken
    };

    void Accept(std::vector<std::string>& lines);
    // False when the spectator is gone (closed, failed or cut off).
    bool Read(CSpectator& spectator, std::vector<std::string>& lines);
    bool Send(CSpectator& spectator, std::vector<std::string>& lines);
    void CloseEveryone();

    CSocket port;
    std::vector<CSpectator> spectators;
    std::vector<unsigned char> history;
    bool historyFull = false;
    int joined = 0;  // spectators numbered so far
};

#endif

#ifndef PROGRAMS_REFEREE_SPECTATORS_H
#define PROGRAMS_REFEREE_SPECTATORS_H

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "net/frame_writer.h"
#include "programs/referee/closing.h"
#include "programs/referee/seats.h"
#include "programs/referee/sockets.h"

// The spectator port: every spectator receives the game's messages since
// the start, then each new one as it is relayed. One copy of them is kept
// (the history), and each spectator only an offset into it. What a
// spectator sends is read and dropped; one that ends its sending direction
// goes on receiving.
//
// The history keeps the moves and, between two moves, only the last of a
// run of promotion messages (a spectator has one board: the others would
// be overwritten before any move uses them). It is bounded: past
// MAX_HISTORY bytes no new spectator can be given the game, so new ones are
// refused, and only what those watching have still to take is kept.
class CSpectators {
public:
    // A spectator that falls this many bytes behind the game (held here or
    // in its socket) is cut off. What it was owed when it joined is not
    // counted: that is the history, which it takes at its own pace.
    static constexpr size_t MAX_PENDING = 256 * 1024;
    static constexpr size_t MAX_HISTORY = 16 * 1024 * 1024;
    // Each spectator's socket send buffer (the kernel doubles it): what
    // the kernel holds for one spectator.
    static constexpr int SEND_BUFFER = 64 * 1024;

    // listenSock: the listening spectator port, taken over; -1 for none.
    explicit CSpectators(int listenSock, const CSeats& seats = CSeats());
    CSpectators(const CSpectators&) = delete;
    CSpectators& operator=(const CSpectators&) = delete;
    ~CSpectators();

    // Adds relayed messages (whole move and promotion frames, in the
    // game's framing) for every spectator; lines gets what to print. Sends
    // nothing: see Serve.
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
    // The history held now: from the game's start while new spectators are
    // taken, then only what those watching have still to take.
    const std::vector<unsigned char>& History() const { return history; }

private:
    // A promotion frame: its header and its kind.
    static constexpr size_t KIND_FRAME = std::tuple_size<CPromotionFrame>::value;

    struct CSpectator {
        int fd;
        int number;
        std::string address;
        size_t sent;      // of the history (counted from the game's start), taken
        size_t joinedAt;  // the history's end when it joined
        // Bytes to send before the history at sent: the rest of a
        // promotion frame overwritten since, or a repeat of the kind in
        // force (see Read).
        unsigned char owed[KIND_FRAME];
        size_t owedCount;
        bool readEnded;  // it ended its sending direction
    };

    size_t End() const { return base + history.size(); }
    void AddFrame(const unsigned char* frame, size_t size, std::vector<std::string>& lines);
    void ReplaceKind(const unsigned char* kind);
    void Accept(std::vector<std::string>& lines);
    // Why a spectator from address is not seated, or "".
    std::string Refusal(const std::string& address) const;
    // False when the spectator is gone (closed or failed).
    bool Read(CSpectator& spectator, std::vector<std::string>& lines);
    // False when the spectator is gone (failed or cut off).
    bool Send(CSpectator& spectator, std::vector<std::string>& lines);
    // Drops the history every spectator has taken, once it is no longer
    // given to new ones.
    void Trim();
    void CloseEveryone();

    CSocket port;
    CSeats seats;
    std::vector<CSpectator> spectators;
    std::vector<unsigned char> history;  // from base on
    size_t base = 0;
    bool full = false;         // past MAX_HISTORY: no more spectators
    size_t kindAt = SIZE_MAX;  // the promotion frame after the last move, if any
    int32_t kind;              // the kind in force at the history's end
    int joined = 0;            // spectators numbered so far
    // What spectators with owed bytes are sent at the end, in one piece.
    std::vector<std::vector<unsigned char>> closingBytes;
};

#endif

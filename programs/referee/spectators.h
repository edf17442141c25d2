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
#include "programs/referee/fan_out.h"
#include "programs/referee/game_events.h"
#include "programs/referee/seats.h"
#include "programs/referee/sockets.h"

// The spectator port: every spectator receives the game's messages since
// the start, then each new one as it is relayed (a CFanOut of them). What a
// spectator sends is read and dropped; one that ends its sending direction
// goes on receiving, and is sent the kind its board has already when it
// is owed nothing, so that one that has closed is seen gone at once.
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

    // Adds relayed messages (whole move and promotion frames, in the
    // game's framing) for every spectator; events gets what they bring
    // about (a notice when the history is full). Sends nothing: see Serve.
    void Add(const std::vector<unsigned char>& frames, CEvents& events);
    // Appends the descriptors to poll: the port, then each spectator.
    void AppendPollDescriptors(std::vector<pollfd>& fds) const;
    // After the poll: accepts, reads and drops, and sends each spectator
    // what it is owed; fds points at what AppendPollDescriptors appended
    // (nullptr: nothing was polled since, only send). Events gets a spectators event for each
    // spectator seated, gone or cut off, and a notice for each one refused.
    void Serve(const pollfd* fds, CEvents& events);
    // Stops listening, and hands over every spectator with what it is
    // still owed. The bytes live as long as this object.
    void TakeForClosing(std::vector<CClosing>& closing);

    size_t Count() const { return watching.Count(); }
    // The history held now: from the game's start while new spectators are
    // taken, then only what those watching have still to take.
    const std::vector<unsigned char>& History() const { return watching.History(); }

private:
    // A promotion frame: its header and its kind.
    static constexpr size_t KIND_FRAME = std::tuple_size<CPromotionFrame>::value;

    void AddFrame(const unsigned char* frame, size_t size, CEvents& events);
    // Seats the spectators waiting on the port; gone: how many of those
    // seated already are gone (and not yet closed).
    void Accept(size_t gone, CEvents& events);
    // Why a spectator from address is not seated, or "".
    std::string Refusal(const std::string& address) const;
    // The spectators event for a spectator gone, with count left.
    static CSpectatorsEvent Departure(const CFanOut::CDeparture& spectator, size_t count);

    CSocket port;
    CSeats seats;
    CFanOut watching;
    size_t kindAt = SIZE_MAX;  // the promotion frame after the last move, if any
    int32_t kind;              // the kind in force at the history's end
};

#endif

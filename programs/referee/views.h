#ifndef PROGRAMS_REFEREE_VIEWS_H
#define PROGRAMS_REFEREE_VIEWS_H

#include <poll.h>

#include <cstddef>
#include <vector>

#include "events/event.h"
#include "programs/referee/closing.h"
#include "programs/referee/fan_out.h"
#include "programs/referee/game_events.h"
#include "programs/referee/sockets.h"

// The events port (doc/events.md): each view, a connection on it, receives
// the game's events since the start, then each new one as it is announced,
// one JSON line each (EventLine). What a view sends is read and dropped.
//
// Bounded as the spectators are (CFanOut): at most MAX_VIEWS at once (one
// more is closed at once, with a notice); one that falls MAX_PENDING bytes
// behind is cut off (a notice). The history a late view is given is held
// up to MAX_HISTORY bytes, several times what a game that fills its
// scoresheet announces: past it new views are refused (a notice), and only
// what those reading have still to take is kept. A view that ends its
// sending direction goes on receiving; one that has closed is seen gone at
// the next event.
class CViews {
public:
    static constexpr size_t MAX_VIEWS = 64;
    static constexpr size_t MAX_PENDING = 256 * 1024;
    static constexpr size_t MAX_HISTORY = 16 * 1024 * 1024;
    // Each view's socket send buffer (the kernel doubles it).
    static constexpr int SEND_BUFFER = 64 * 1024;

    // listenSock: the listening events port, taken over; -1 for none.
    explicit CViews(int listenSock);
    CViews(const CViews&) = delete;
    CViews& operator=(const CViews&) = delete;

    // Adds an event for every view; the notice that the history is full,
    // when this event fills it, goes to said. Sends nothing: see Serve.
    void Add(const CEvent& event, CEvents& said);
    // Appends the descriptors to poll: the port, then each view.
    void AppendPollDescriptors(std::vector<pollfd>& fds) const;
    // After the poll: reads and drops, accepts, and sends each view what it
    // is owed; fds points at what AppendPollDescriptors appended (nullptr:
    // nothing was polled since, only send). The
    // notices of views refused or cut off go to said.
    void Serve(const pollfd* fds, CEvents& said);
    // Stops listening, and hands over every view with what it is still
    // owed: the feed ends after the last event.
    void TakeForClosing(std::vector<CClosing>& closing);

    size_t Count() const { return readers.Count(); }
    // The views seated so far, gone or not.
    int Seated() const { return readers.Seated(); }
    const std::vector<unsigned char>& History() const { return readers.History(); }

private:
    void Accept(CEvents& said);

    CSocket port;
    CFanOut readers;
};

#endif

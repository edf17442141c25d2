/*
 * Works out the times left to both sides for the engine's next move, from the feed when it has the
 * figures for that very ply, otherwise from a clock run locally. The move calls keep the local
 * clock going even while the feed serves, so it can take over at any move. Figures pulls bytes in
 * through ReadFeed, which passes them to the splitter; Line then updates the ply, times and stop
 * flag that Figures tests.
 */
#include "programs/engine_peer/peer_clock.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <utility>
#include <variant>

#include "events/event_line.h"
#include "events/event_reader.h"
#include "net/socket_options.h"

CPeerClock::CPeerClock(const CTimeControl& timeControl, int engineColour, CSocket feedSocket)
    : engine(engineColour),
      control(timeControl),
      own(timeControl),
      feed(std::move(feedSocket)),
      splitter(MAX_EVENT_LINE)
{
    // The game starts now for the engine peer: the peer is there.
    own.Start(COLOUR_WHITE, source.Now());
}

void CPeerClock::PeerMoved()
{
    // One reading serves both calls, so no time passes between receipt and forwarding on the local
    // clock. Figures subtracts from this same moment, so this must run before it.
    const Moment now = source.Now();
    const int peer = OtherColour(engine);
    own.MoveReceived(peer, now);
    own.MoveForwarded(peer, now);
    peerMovedAt = now;
}

void CPeerClock::EngineMoved()
{
    const Moment now = source.Now();
    own.MoveReceived(engine, now);
    own.MoveForwarded(engine, now);
}

CClockFigures CPeerClock::Figures(int plies)
{
    if (feed.IsOpen() && plies > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(FEED_WAIT_MS);
        // Lines for earlier plies may be queued ahead, so each pass replaces older figures until
        // this ply's arrive.
        while (feedPly < plies && !stopped) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !ReadFeed((int)left))
                break;
        }
        // Figures for any other ply are not used. If the feed gives black 60000 ms and the peer's
        // move came 40 ms ago, a black engine gets 59960.
        if (feedPly == plies) {
            CClockFigures figures;
            figures.whiteMs = feedTimes.whiteMs;
            figures.blackMs = feedTimes.blackMs;
            figures.incrementMs = control.IncrementMs();
            // The engine's time has run since the move came.
            const int64_t since =
                std::chrono::duration_cast<std::chrono::milliseconds>(source.Now() - peerMovedAt)
                    .count();
            (engine == COLOUR_WHITE ? figures.whiteMs : figures.blackMs) -= since;
            return figures;
        }
    }
    return ClockFigures(own, source.Now());
}

bool CPeerClock::ReadFeed(int waitMs)
{
    char bytes[4096];
    ArmQuickAck(feed.Get());
    pollfd ready = {feed.Get(), POLLIN, 0};
    const int polled = poll(&ready, 1, waitMs);
    // An interrupted poll is no failure: the caller works out the time left again and retries.
    if (polled < 0)
        return errno == EINTR;
    if (polled == 0)
        return true;
    // Never blocks, even if the readiness proves false, so the caller's deadline holds.
    const ssize_t got = recv(feed.Get(), bytes, sizeof bytes, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (got <= 0) {
        feed.Close();  // the game is over, or the feed failed: our own clock stands in
        return false;
    }
    splitter.Take(bytes, (size_t)got, [this](CLineSplitter::EPiece piece, std::string_view line) {
        Line(piece, line);
    });
    return true;
}

void CPeerClock::Line(CLineSplitter::EPiece piece, std::string_view line)
{
    CEvent event;
    CEventError error;
    if (piece != CLineSplitter::EPiece::kLine || !ReadEventLine(line, event, error))
        return;  // not the figures: the engine's clock needs no other line
    if (const auto* joinedEvent = std::get_if<CJoinedEvent>(&event)) {
        joined = true;
        if (joinedEvent->times) {
            feedPly = 0;
            feedTimes = *joinedEvent->times;
        }
    } else if (const auto* move = std::get_if<CMoveEvent>(&event)) {
        if (move->times) {
            feedPly = move->ply;
            feedTimes = *move->times;
        }
    } else if (const auto* clockEvent = std::get_if<CClockEvent>(&event)) {
        // A halted clock seen before the joined event does not count. Once set, the flag stays
        // set.
        stopped = stopped || (joined && !clockEvent->running);
    } else if (const auto* ending = std::get_if<CEndingEvent>(&event)) {
        stopped = stopped || ending->kind == EEndingKind::kFlag;
    }
}

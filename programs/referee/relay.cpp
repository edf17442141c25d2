#include "programs/referee/relay.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "net/net_exception.h"

#include "net/socket_options.h"
#include "notation/notation.h"

CRelay::CRelay(int serverSock, int clientListenSock, int watchListenSock, CJudge& gameJudge,
               CAnnouncer& gameAnnouncer, const CSeats& seats)
    : clientPort(clientListenSock),
      judge(gameJudge),
      spectators(watchListenSock, seats),
      announcer(gameAnnouncer),
      scratch(MAX_BUFFERED)
{
    server.Reset(serverSock);
    directions[SIDE_WHITE].keepDelivered = true;
}

static bool WouldBlock(int error)
{
    // An interrupted call counts as not ready: the bytes stay where they are and a later turn of
    // the loop tries again.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

void CRelay::Flush(int from)
{
    CDirection& direction = directions[from];
    const int to = OtherColour(from);
    if (sides[to].Get() < 0 || lost[to])
        return;  // the client has not joined yet: its bytes wait
    while (direction.Waiting() > 0) {
        const ssize_t sent = send(sides[to].Get(), direction.pending.data() + direction.start,
                                  direction.Waiting(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (!WouldBlock(errno))
                SideLost(to);
            break;
        }
        direction.start += (size_t)sent;
    }
    if (CRelayedClock* clock = judge.Clock())
        clock->Sent(from, direction.Forwarded(), clock->Now());
    // Past MAX_BUFFERED a next client could not be given all of it again:
    // from then on the bytes are not kept, and a client that ends is black
    // leaving.
    if (direction.keepDelivered && direction.pending.size() >= MAX_BUFFERED
        && direction.start > 0) {
        direction.keepDelivered = false;
        if (CRelayedClock* clock = judge.Clock())
            clock->Settled();
        direction.pending.erase(direction.pending.begin(),
                                direction.pending.begin() + (long)direction.start);
        direction.start = 0;
    }
    if (direction.Waiting() == 0 && !direction.keepDelivered) {
        direction.pending.clear();
        direction.start = 0;
    }
}

Moment CRelay::Now() const
{
    const CRelayedClock* clock = judge.Clock();
    return clock ? clock->Now() : Moment(0);
}

void CRelay::Take(int side, size_t count, Moment readAt)
{
    if (side == SIDE_BLACK && !blackPlayed)
        BlackPlays();
    CDirection& direction = directions[side];
    direction.pending.insert(direction.pending.end(), scratch.begin(),
                             scratch.begin() + (long)count);
    direction.read += count;
    // Forwarded before it is judged: the judge never delays a frame.
    Flush(side);
    judge.Take(side, scratch.data(), count, happened, watched, readAt);
}

CRelay::EStream CRelay::ReadSide(int side, size_t most)
{
    const ssize_t got =
        recv(sides[side].Get(), scratch.data(), std::min(most, scratch.size()), MSG_DONTWAIT);
    if (got == 0)
        return EStream::kEnded;
    if (got < 0)
        return WouldBlock(errno) ? EStream::kOpen : EStream::kFailed;
    Take(side, (size_t)got, Now());
    return EStream::kOpen;
}

CRelay::EStream CRelay::Drain(int side)
{
    // What the socket holds is there already (its end has arrived), and no
    // more than its receive buffer: a would-block means it is all read.
    for (;;) {
        const ssize_t got = recv(sides[side].Get(), scratch.data(), scratch.size(), MSG_DONTWAIT);
        if (got == 0)
            return EStream::kEnded;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? EStream::kOpen : EStream::kFailed;
        }
        Take(side, (size_t)got, Now());
    }
}

void CRelay::BlackPlays()
{
    blackPlayed = true;
    if (CRelayedClock* clock = judge.Clock())
        clock->Settled();
    clientPort.Close();  // one client only, from now on
    CDirection& white = directions[SIDE_WHITE];
    white.keepDelivered = false;
    white.pending.erase(white.pending.begin(), white.pending.begin() + (long)white.start);
    white.start = 0;
}

void CRelay::Resume(const std::vector<unsigned char>& frames)
{
    directions[SIDE_BLACK].pending = frames;
    directions[SIDE_WHITE].pending = frames;
    watched = frames;
}

void CRelay::ClientGone()
{
    client.Close();
    lost[SIDE_BLACK] = false;
    // Black has sent nothing: what its direction holds is what white is
    // still owed of a resumed game's frames.
    CDirection& black = directions[SIDE_BLACK];
    CDirection owed;
    owed.pending.assign(black.pending.begin() + (long)black.start, black.pending.end());
    black = owed;
    directions[SIDE_WHITE].start = 0;  // the next client gets everything again
    if (CRelayedClock* clock = judge.Clock())
        clock->Unjoined();  // and the game starts when the next one joins
    happened.push_back(CNoticeEvent{
        "A connection on the client port ended before black played; waiting for black."});
}

void CRelay::Left(int side)
{
    if (leaver >= 0)
        return;
    leaver = side;
    judge.StopClock(Now(), happened);
    happened.push_back(CLeftEvent{SideOf(side), std::string(ColourName(side)) + " has left."});
}

bool CRelay::Replaceable() const
{
    const CDirection& white = directions[SIDE_WHITE];
    return !blackPlayed && white.keepDelivered && !white.ended;
}

void CRelay::SideEnded(int side)
{
    if (side == SIDE_BLACK && Replaceable()) {
        ClientGone();
        return;
    }
    CDirection& direction = directions[side];
    direction.ended = true;
    direction.endedAt = Clock::now();
    Left(side);
}

void CRelay::SideLost(int side)
{
    if (side == SIDE_BLACK && Replaceable()) {
        ClientGone();
        return;
    }
    lost[side] = true;
    Left(side);
}

void CRelay::JoinClient()
{
    std::string address;
    CSocket joined = AcceptFrom(clientPort, address);
    if (!joined.IsOpen())
        return;
    client = std::move(joined);
    CJoinedEvent joinedEvent;
    joinedEvent.text = "Black has joined from " + address + ".";
    if (CRelayedClock* clock = judge.Clock()) {
        const Moment now = clock->Now();
        clock->Joined(now);
        joinedEvent.times = ClockTimes(clock->TimesAt(now));
    }
    happened.push_back(joinedEvent);
    Flush(SIDE_WHITE);
}

void CRelay::Watch()
{
    fds.clear();
    for (int side : {SIDE_WHITE, SIDE_BLACK}) {
        const int sock = sides[side].Get();
        const CDirection& from = directions[side];
        const CDirection& to = directions[OtherColour(side)];
        short events = 0;
        if (!from.ended) {
            // Its end is watched even while it is held back.
            events |= POLLRDHUP;
            if (from.Held() < MAX_BUFFERED)
                events |= POLLIN;
        }
        if (to.Waiting() > 0)
            events |= POLLOUT;
        // A side that has ended and will be sent nothing more is left out:
        // its socket is always ready (hung up), and polling it would spin.
        const bool done = from.ended && to.passedOn;
        fds.push_back({sock >= 0 && !done ? sock : -1, events, 0});
        // Acknowledged at once, so the sender's next frame is not held
        // back for the delayed acknowledgement.
        if (sock >= 0 && !from.ended)
            ArmQuickAck(sock);
    }
    fds.push_back({Joined() ? -1 : clientPort.Get(), POLLIN, 0});
}

std::optional<std::chrono::microseconds> CRelay::PollTimeout() const
{
    // The wait ends when the record's write falls due, if nothing else
    // comes first.
    int timeout = judge.MillisecondsToSettle();
    for (const CDirection& direction : directions) {
        if (!direction.ended || direction.delivered)
            continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(
                direction.endedAt + std::chrono::milliseconds(CLOSING_MS) - Clock::now())
                .count();
        const int ms = (int)std::max<long long>(0, left);
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    std::optional<std::chrono::microseconds> wait;
    if (timeout >= 0)
        wait = std::chrono::milliseconds(timeout);
    // And, to the microsecond, when the running side's flag falls. A
    // timer wakes late by as much as a thousandth of a long wait: the wait
    // ends a sixteenth early, and then again for what is left, so that the
    // last wait, and its lateness, is short.
    if (const CRelayedClock* clock = judge.Clock()) {
        if (const std::optional<Moment> flag = clock->FlagFallAt()) {
            Moment left = std::max(*flag - clock->Now(), Moment(0));
            if (left > std::chrono::milliseconds(1))
                left -= left / 16;
            wait = wait ? std::min(*wait, left) : left;
        }
    }
    return wait;
}

void CRelay::Serve(int side, short events)
{
    if (sides[side].Get() < 0 || lost[side])
        return;
    if (events & POLLOUT)
        Flush(OtherColour(side));
    if (sides[side].Get() < 0 || lost[side] || directions[side].ended) {
        // A reset after its end (a side that closed and was sent more).
        if ((events & POLLERR) && sides[side].Get() >= 0 && !lost[side])
            SideLost(side);
        return;
    }
    EStream read = EStream::kOpen;
    if (events & (POLLRDHUP | POLLHUP | POLLERR))
        read = Drain(side);
    else if (events & POLLIN)
        read = ReadSide(side, MAX_BUFFERED - directions[side].Held());
    if (read == EStream::kEnded)
        SideEnded(side);
    else if (read == EStream::kFailed)
        SideLost(side);
}

// Bytes sent on sock that its peer's kernel has not acknowledged yet.
static int Unacknowledged(int sock)
{
    int unacknowledged = 0;
    if (ioctl(sock, SIOCOUTQ, &unacknowledged) != 0)
        return 0;
    return unacknowledged;
}

bool CRelay::Over()
{
    if (lost[SIDE_WHITE] || lost[SIDE_BLACK])
        return true;
    // White's end before black joins: nobody is there to take it.
    if (directions[SIDE_WHITE].ended && !Joined())
        return true;
    for (int side : {SIDE_WHITE, SIDE_BLACK}) {
        CDirection& direction = directions[side];
        if (!direction.ended || direction.delivered || !Joined())
            continue;
        const int to = sides[OtherColour(side)].Get();
        if (!direction.passedOn && direction.Waiting() == 0) {
            shutdown(to, SHUT_WR);
            direction.passedOn = true;
        }
        if (Clock::now() < direction.endedAt + std::chrono::milliseconds(CLOSING_MS))
            continue;
        // Its time is up: the other side's socket must have taken it all,
        // the end with it, by now (what it then reads is its own affair).
        if (!direction.passedOn || Unacknowledged(to) > 0) {
            stalled = true;
            return true;
        }
        direction.delivered = true;
    }
    return directions[SIDE_WHITE].passedOn && directions[SIDE_BLACK].passedOn;
}

int CRelay::Run()
{
    while (!Over()) {
        Watch();
        const size_t spectatorsAt = fds.size();
        spectators.AppendPollDescriptors(fds);
        const size_t viewsAt = fds.size();
        announcer.Views().AppendPollDescriptors(fds);
        const std::optional<std::chrono::microseconds> wait = PollTimeout();
        timespec waitFor{};
        if (wait) {
            waitFor.tv_sec = (time_t)(wait->count() / 1000000);
            waitFor.tv_nsec = (long)(wait->count() % 1000000 * 1000);
        }
        if (ppoll(fds.data(), fds.size(), wait ? &waitFor : nullptr, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            throw CNetworkException(std::string("Unable to wait for the players: ")
                                    + std::strerror(errno));
        }
        // Black's connection first: white's bytes read in this round then
        // go straight to it, and its joining is announced before the moves
        // they bring.
        if (!Joined() && (fds[2].revents & POLLIN) && clientPort.Get() >= 0)
            JoinClient();
        // The players first: each side's bytes are forwarded as soon as
        // they are read, before anything is judged or watched.
        for (int side : {SIDE_WHITE, SIDE_BLACK})
            Serve(side, fds[side].revents);
        judge.CheckFlag(Now(), happened);
        judge.Settle(happened);
        spectators.Add(watched, happened);
        watched.clear();
        spectators.Serve(fds.data() + spectatorsAt, happened);
        announcer.Announce(happened);
        // The views last: they are sent what was just announced. One that
        // joined learns the clocks as they stand right after its history.
        const int seated = announcer.Views().Seated();
        announcer.Views().Serve(fds.data() + viewsAt, happened);
        if (announcer.Views().Seated() != seated)
            judge.TellClock(Now(), happened);
        announcer.Announce(happened);
    }
    return End();
}

int CRelay::End()
{
    judge.Finish(happened);  // the record is whole before the last bytes are delivered
    announcer.Announce(happened);
    std::vector<CClosing> closing;
    for (int side : {SIDE_WHITE, SIDE_BLACK}) {
        // A side owed bytes past its time is closed as it is; one whose
        // connection failed is closed at once.
        const CDirection& owed = directions[OtherColour(side)];
        if (lost[side] || (stalled && owed.ended && !owed.delivered)) {
            sides[side].Close();
            continue;
        }
        const bool sendsMore = !owed.ended || !owed.passedOn;
        if (sides[side].Get() >= 0)
            closing.push_back({sides[side].Release(), owed.pending.data() + owed.start,
                               sendsMore ? owed.Waiting() : 0});
    }
    clientPort.Close();
    spectators.TakeForClosing(closing);
    // The feed ends after the last event.
    announcer.Views().TakeForClosing(closing);
    CloseConnections(closing, CLOSING_MS);
    return leaver;
}

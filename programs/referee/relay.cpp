#include "programs/referee/relay.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/net_exception.h"

#include "net/socket_options.h"

CRelay::CRelay(int serverSock, int clientListenSock, int watchListenSock, CJudge& gameJudge,
               std::ostream& out)
    : clientPort(clientListenSock), judge(gameJudge), spectators(watchListenSock), lines(out)
{
    server.Reset(serverSock);
    for (CDirection& direction : directions)
        direction.read.resize(MAX_BUFFERED);
}

static bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

bool CRelay::Flush(int from)
{
    CDirection& direction = directions[from];
    CSocket& to = sides[OtherColour(from)];
    if (to.Get() < 0)
        return true;  // the client has not joined yet: its bytes wait
    while (direction.Waiting() > 0) {
        const ssize_t sent = send(to.Get(), direction.pending.data() + direction.start,
                                  direction.Waiting(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (WouldBlock(errno))
                break;
            return false;
        }
        direction.start += (size_t)sent;
    }
    if (direction.Waiting() == 0) {
        direction.pending.clear();
        direction.start = 0;
    }
    return true;
}

bool CRelay::ReadSide(int side)
{
    CDirection& direction = directions[side];
    const size_t room = MAX_BUFFERED - direction.Waiting();
    const ssize_t got = recv(sides[side].Get(), direction.read.data(), room, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && !WouldBlock(errno)))
        return false;
    direction.readCount = got > 0 ? (size_t)got : 0;
    direction.pending.insert(direction.pending.end(), direction.read.begin(),
                             direction.read.begin() + (long)direction.readCount);
    return true;
}

void CRelay::JoinClient()
{
    std::string address;
    const int sock = AcceptFrom(clientPort.Get(), address);
    if (sock < 0)
        return;
    client.Reset(sock);
    clientPort.Close();  // one client only
    toPrint.push_back("Black has joined from " + address + ".");
}

void CRelay::Print(std::vector<std::string>& text)
{
    for (const std::string& line : text)
        lines << line << std::endl;
    text.clear();
}

int CRelay::Run()
{
    int leaver = -1;
    while (leaver < 0) {
        fds.clear();
        for (int side : {SIDE_WHITE, SIDE_BLACK}) {
            const int sock = sides[side].Get();
            short events = 0;
            if (directions[side].Waiting() < MAX_BUFFERED)
                events |= POLLIN;
            if (directions[OtherColour(side)].Waiting() > 0)
                events |= POLLOUT;
            // A side with nothing to do is left out: a closed socket is
            // always ready, and polling it would spin until it can be read.
            fds.push_back({events != 0 ? sock : -1, events, 0});
            // Acknowledged at once, so the sender's next frame is not held
            // back for the delayed acknowledgement.
            if (sock >= 0)
                ArmQuickAck(sock);
        }
        fds.push_back({Joined() ? -1 : clientPort.Get(), POLLIN, 0});
        const size_t spectatorsAt = fds.size();
        spectators.AppendPollDescriptors(fds);
        // The wait ends when the record's write falls due, if no player does first.
        if (poll(fds.data(), fds.size(), judge.MillisecondsToSettle()) < 0) {
            if (errno == EINTR)
                continue;
            throw CNetworkException(std::string("Unable to wait for the players: ")
                                    + std::strerror(errno));
        }
        // The players first: each side's bytes are forwarded as soon as
        // they are read, before anything is judged or watched.
        for (int side : {SIDE_WHITE, SIDE_BLACK}) {
            const short events = fds[side].revents;
            if (leaver < 0 && (events & POLLOUT) && !Flush(OtherColour(side)))
                leaver = side;
            if (leaver < 0 && (events & (POLLIN | POLLHUP | POLLERR))
                && directions[side].Waiting() < MAX_BUFFERED) {
                if (!ReadSide(side))
                    leaver = side;
                else if (!Flush(side))
                    leaver = OtherColour(side);
            }
        }
        if (leaver < 0 && (fds[2].revents & POLLIN)) {
            JoinClient();
            if (!Flush(SIDE_WHITE))
                leaver = SIDE_BLACK;
        }
        for (int side : {SIDE_WHITE, SIDE_BLACK}) {
            CDirection& direction = directions[side];
            if (direction.readCount > 0)
                judge.Take(side, direction.read.data(), direction.readCount, toPrint, watched);
            direction.readCount = 0;
        }
        judge.Settle(toPrint);
        spectators.Add(watched, toPrint);
        watched.clear();
        spectators.Serve(fds.data() + spectatorsAt, toPrint);
        Print(toPrint);
    }
    return End(leaver);
}

int CRelay::End(int leaver)
{
    toPrint.push_back(std::string(SideName(leaver)) + " has left.");
    judge.Finish(toPrint);  // the record is whole before the last bytes are delivered
    Print(toPrint);
    std::vector<CClosing> closing;
    // What the side that left sent before it went is still delivered.
    const int other = OtherColour(leaver);
    CDirection& last = directions[leaver];
    closing.push_back({sides[other].Release(), last.pending.data() + last.start, last.Waiting()});
    sides[leaver].Close();
    clientPort.Close();
    spectators.TakeForClosing(closing);
    CloseAll(closing, CLOSING_MS);
    return leaver;
}

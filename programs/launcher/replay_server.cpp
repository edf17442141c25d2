#include "programs/launcher/replay_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "net/socket_options.h"

CReplayStream::CReplayStream(const CReplayBytes& replayBytes)
    : bytes(replayBytes), listening(CSocket::Listen(0, 4, AddressReuse::kYes))
{
    listening.MakeNonBlocking();
}

short CReplayStream::ConnectionEvents(size_t shown) const
{
    return (short)(POLLIN | (sent < bytes.BytesOf(shown) ? POLLOUT : 0));
}

void CReplayStream::Accept(size_t shown)
{
    std::string address;
    CSocket joined = listening.AcceptWaiting(address);
    if (!joined.IsOpen() || connection.IsOpen())
        return;  // one reader at a time: another is closed as it goes
    SetNoDelay(joined.Get());
    connection = std::move(joined);
    sent = 0;
    Serve(shown);
}

void CReplayStream::Serve(size_t shown)
{
    if (!connection.IsOpen())
        return;
    const size_t owed = bytes.BytesOf(shown);
    while (sent < owed) {
        const ssize_t n = send(connection.Get(), bytes.bytes.data() + sent, owed - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0) {
            Drop();
            return;
        }
        sent += (size_t)n;
    }
    char dropped[512];
    for (;;) {
        const ssize_t n = recv(connection.Get(), dropped, sizeof dropped, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            Drop();
        break;
    }
    // Armed before the next wait for the reader's bytes.
    if (connection.IsOpen())
        ArmQuickAck(connection.Get());
}

void CReplayStream::Drop()
{
    connection.Close();
    sent = 0;
}

CReplayServer::CReplayServer(CReplayStream& watchStream, CReplayStream& feedStream,
                             size_t gamePlies)
    : watch(watchStream), feed(feedStream), plies(gamePlies), shown(gamePlies)
{
}

bool CReplayServer::Step(EReplayStep step)
{
    const size_t before = shown;
    switch (step) {
    case EReplayStep::kFirst:
        shown = 0;
        break;
    case EReplayStep::kBack:
        shown = shown > 0 ? shown - 1 : 0;
        break;
    case EReplayStep::kForward:
        shown = shown < Plies() ? shown + 1 : shown;
        break;
    case EReplayStep::kLast:
        shown = Plies();
        break;
    }
    if (shown >= before) {
        watch.Serve(shown);
        feed.Serve(shown);
        return false;
    }
    watch.Drop();
    feed.Drop();
    return true;
}

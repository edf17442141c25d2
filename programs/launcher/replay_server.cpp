/*
 * Sends one connected watch the prefix of the game's frames that ends at the position shown.
 * Accept, Step and Serve share the count of bytes already sent: a step forward sends only the
 * difference, while a step back closes the connection and starts the count again. Sending never
 * waits, so what the socket does not take stays owed until a later Serve.
 */
#include "programs/launcher/replay_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "net/socket_options.h"

CReplayServer::CReplayServer(const CGameFrames& gameFrames)
    : frames(gameFrames),
      shown(gameFrames.ends.size()),
      listening(CSocket::Listen(0, 4, AddressReuse::kYes))
{
    listening.MakeNonBlocking();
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
    // A step that changes nothing, such as kBack at 0, also keeps the watch. From 5 to 6 only the
    // sixth move's frames are newly owed.
    if (shown >= before) {
        Serve();
        return false;
    }
    connection.Close();
    sent = 0;
    return true;
}

short CReplayServer::ConnectionEvents() const
{
    // POLLOUT is asked for only while bytes are owed; otherwise a writable socket would end every
    // poll at once.
    return (short)(POLLIN | (sent < frames.BytesOf(shown) ? POLLOUT : 0));
}

void CReplayServer::Accept()
{
    std::string address;
    CSocket joined = listening.AcceptWaiting(address);
    if (!joined.IsOpen() || connection.IsOpen())
        return;  // one watch at a time: another is closed as it goes
    SetNoDelay(joined.Get());
    connection = std::move(joined);
    sent = 0;
    Serve();
}

void CReplayServer::Serve()
{
    if (!connection.IsOpen())
        return;
    const size_t owed = frames.BytesOf(shown);
    while (sent < owed) {
        const ssize_t n = send(connection.Get(), frames.bytes.data() + sent, owed - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0) {
            connection.Close();
            return;
        }
        sent += (size_t)n;
    }
    char dropped[512];
    // Reading is also how the watch's closing is noticed, as recv then gives 0. An interrupted
    // read leaves the loop with the connection open, and unread bytes raise POLLIN again.
    for (;;) {
        const ssize_t n = recv(connection.Get(), dropped, sizeof dropped, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            connection.Close();
        break;
    }
    if (connection.IsOpen())
        ArmQuickAck(connection.Get());
}

#include "programs/referee/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/client_stream.h"
#include "net/ipv4_host.h"
#include "net/net_exception.h"
#include "net/socket_options.h"

void CSocket::Close()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

void MakeNonBlocking(int sock)
{
    const int flags = fcntl(sock, F_GETFL);
    if (flags < 0 || fcntl(sock, F_SETFL, flags | O_NONBLOCK) < 0)
        throw CNetworkException(std::string("Unable to set up a socket: ") + std::strerror(errno));
}

void AllowDescriptors(size_t count)
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= count)
        return;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY ? count : std::min<rlim_t>(count, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < count)
        throw CNetworkException("Unable to have " + std::to_string(count)
                                + " connections open: the system allows "
                                + std::to_string(limit.rlim_cur) + ".");
}

// Raises text + the current error's text.
[[noreturn]] static void Fail(const std::string& text)
{
    throw CNetworkException(text + std::strerror(errno));
}

int ListenOn(int port)
{
    CSocket listening(socket(AF_INET, SOCK_STREAM, 0));
    if (listening.Get() < 0)
        Fail("Unable to create a socket: ");
    const int on = 1;
    setsockopt(listening.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(listening.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
        Fail("Unable to bind to port " + std::to_string(port) + ": ");
    if (listen(listening.Get(), 16) < 0)
        Fail("Unable to listen: ");
    MakeNonBlocking(listening.Get());
    return listening.Release();
}

int AcceptFrom(int listenSock, std::string& address)
{
    sockaddr_in peer = {};
    socklen_t length = sizeof peer;
    const int sock = accept(listenSock, reinterpret_cast<sockaddr*>(&peer), &length);
    if (sock < 0) {
        // Nothing waiting, or a connection that went away before it was
        // taken: neither ends the listening.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR
            || errno == EPROTO)
            return -1;
        Fail("Unable to accept connection: ");
    }
    CSocket accepted(sock);
    MakeNonBlocking(sock);
    SetNoDelay(sock);
    address = inet_ntoa(peer.sin_addr);
    return accepted.Release();
}

int ConnectTo(const std::string& host, int port, std::string& address)
{
    RequireIpv4Host(host);
    CClientStream stream(port, host);
    stream.Open();
    CSocket connected(stream.sock);
    stream.sock = -1;  // ours now
    MakeNonBlocking(connected.Get());
    SetNoDelay(connected.Get());
    address = stream.peer;
    return connected.Release();
}

/*
 * Creates, binds, connects and accepts IPv4 TCP sockets. Each descriptor goes into a CSocket at
 * once, so when a later step throws, the destructor closes what was opened before. Listen and
 * Connect both build on Tcp and AnyAddressOf, while Accept and AcceptWaiting share AcceptOne and
 * differ only in which errors they raise.
 */
#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "net/net_exception.h"

namespace {

// Raises text followed by the system's text for the current error.
[[noreturn]] void Fail(const char* text)
{
    // Read before the string is built, since an allocation may change errno.
    const int error = errno;
    throw CNetworkException(text + std::string(std::strerror(error)));
}

// The address of port (its low 16 bits) on every local interface.
sockaddr_in AnyAddressOf(int port)
{
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return address;
}

sockaddr* Generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

}  // namespace

CSocket& CSocket::operator=(CSocket&& other) noexcept
{
    // Release empties other before Reset closes the old descriptor, so two objects never hold the
    // same one.
    if (this != &other)
        Reset(other.Release());
    return *this;
}

CSocket CSocket::Tcp() { return CSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

CSocket CSocket::Listen(int port, int backlog, AddressReuse reuse)
{
    CSocket listening = Tcp();
    if (!listening.IsOpen())
        Fail("Unable to create a socket: ");
    if (reuse == AddressReuse::kYes) {
        const int on = 1;
        // Must come before Bind, because the option is consulted when the port is claimed.
        setsockopt(listening.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (!listening.Bind(port)) {
        // Kept first, as building the text with the port may change errno.
        const int error = errno;
        throw CNetworkException("Unable to bind to port " + std::to_string(port) + ": "
                                + std::strerror(error));
    }
    if (listen(listening.fd, backlog) < 0)
        Fail("Unable to listen: ");
    return listening;
}

CSocket CSocket::Connect(const std::string& host, int port, std::string& address)
{
    const hostent* found = gethostbyname(host.c_str());
    if (found == nullptr || found->h_addr_list[0] == nullptr)
        throw CNetworkException("Unable to resolve " + host + ".");
    if (found->h_addrtype != AF_INET)
        throw CNetworkException(host + "doesn't seem to be an IPv4 address.");
    sockaddr_in target = AnyAddressOf(port);
    // Copies no more than sin_addr holds, whatever length the resolver reports. The family and
    // port set by AnyAddressOf stay as they are.
    const size_t addressBytes = std::min(sizeof target.sin_addr, (size_t)found->h_length);
    std::memcpy(&target.sin_addr, found->h_addr_list[0], addressBytes);
    // Set before connecting, so the caller has the address even when connect fails. The string
    // copies the text out of inet_ntoa's static buffer, which the next call overwrites.
    address = inet_ntoa(target.sin_addr);

    CSocket connected = Tcp();
    if (!connected.IsOpen())
        Fail("Unable to create a socket: ");
    if (connect(connected.fd, Generic(target), sizeof target) != 0)
        Fail("Unable to connect :");
    return connected;
}

// Without a connection the socket returned is empty and errno says why.
static CSocket AcceptOne(int listening, std::string& peerAddress)
{
    sockaddr_in peer;
    std::memset(&peer, 0, sizeof peer);
    socklen_t length = sizeof peer;
    // On Linux an accepted socket does not inherit close-on-exec from the listening one, so it is
    // asked for here.
    CSocket accepted(accept4(listening, Generic(peer), &length, SOCK_CLOEXEC));
    if (accepted.IsOpen())
        peerAddress = inet_ntoa(peer.sin_addr);
    return accepted;
}

CSocket CSocket::Accept(std::string& peerAddress) const
{
    CSocket accepted = AcceptOne(fd, peerAddress);
    if (!accepted.IsOpen())
        Fail("Unable to accept connection: ");
    return accepted;
}

CSocket CSocket::AcceptWaiting(std::string& peerAddress) const
{
    CSocket accepted = AcceptOne(fd, peerAddress);
    // With these errors the listening socket is still usable: nothing waits, the connection was
    // dropped early, or a signal interrupted the call. Others, such as EMFILE when descriptors run
    // out, are raised.
    if (accepted.IsOpen() || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED
        || errno == EINTR || errno == EPROTO)
        return accepted;
    Fail("Unable to accept connection: ");
}

bool CSocket::Bind(int port) const
{
    sockaddr_in address = AnyAddressOf(port);
    return bind(fd, Generic(address), sizeof address) == 0;
}

int CSocket::LocalPort() const
{
    sockaddr_in address;
    socklen_t length = sizeof address;
    if (getsockname(fd, Generic(address), &length) != 0 || address.sin_family != AF_INET)
        return 0;
    return ntohs(address.sin_port);
}

void CSocket::MakeNonBlocking() const
{
    // The present flags are read first, so that adding O_NONBLOCK keeps the rest.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        Fail("Unable to set up a socket: ");
}

void CSocket::Reset(int descriptor)
{
    Close();
    fd = descriptor;
}

int CSocket::Release()
{
    const int released = fd;
    fd = -1;
    return released;
}

void CSocket::Close()
{
    if (fd >= 0)
        close(fd);
    // Makes a second Close, or the destructor after it, do nothing; the system may have given the
    // old number to another file by then.
    fd = -1;
}

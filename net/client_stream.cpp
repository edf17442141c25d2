/*
 * Resolves the peer's name to its first IPv4 address and connects a TCP socket to it, raising
 * CNetworkException at whichever step fails.
 */
#include "net/client_stream.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

CClientStream::CClientStream(int streamPort, const std::string& streamPeer)
    : CNetStream(streamPort, streamPeer)
{
}

void CClientStream::Open()
{
    const hostent* host = gethostbyname(peer.c_str());
    if (host == nullptr || host->h_addr_list[0] == nullptr)
        throw CNetworkException("Unable to resolve " + peer + ".");
    if (host->h_addrtype != AF_INET)
        throw CNetworkException(peer + "doesn't seem to be an IPv4 address.");

    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    // Never copies more than sin_addr can hold, whatever length the resolver reports; for IPv4
    // both are 4 bytes.
    const size_t addressBytes = std::min(sizeof address.sin_addr, (size_t)host->h_length);
    std::memcpy(&address.sin_addr, host->h_addr_list[0], addressBytes);
    // Replaces the name given with the dotted address, even if connecting then fails.
    peer = inet_ntoa(address.sin_addr);

    sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        throw CNetworkException(std::string("Unable to create a socket: ") + std::strerror(errno));
    // On failure sock stays set, and the base destructor closes it.
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw CNetworkException(std::string("Unable to connect :") + std::strerror(errno));
}

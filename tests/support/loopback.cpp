/*
 * Makes IPv4 TCP sockets for tests and hands them out as plain descriptors that the caller must
 * close. A test binds one with BoundSocket, learns its port from PortOf and connects to it with
 * ConnectLoopback or ConnectLoopbackFrom. Where binding, listening or connecting fails, the socket
 * is closed before -1 is returned.
 */
#include "tests/support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

int BoundSocket(in_addr_t address, bool listening)
{
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return -1;
    // The port stays 0, which lets the kernel pick a free one.
    sockaddr_in bound = {};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(address);
    if (bind(sock, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0
        || (listening && listen(sock, 4) != 0)) {
        close(sock);
        return -1;
    }
    return sock;
}

int PortOf(int sock)
{
    sockaddr_in address;
    socklen_t length = sizeof address;
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("getsockname failed");
    // The kernel gives the port in network byte order: bytes 0x1F 0x90 are 8080.
    return ntohs(address.sin_port);
}

int ConnectLoopback(int port, int receiveBuffer)
{
    return ConnectLoopbackFrom(port, nullptr, receiveBuffer);
}

int ConnectLoopbackFrom(int port, const char* from, int receiveBuffer)
{
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return -1;
    // Set before connecting, so that the window offered to the peer is
    // already the small one.
    if (receiveBuffer > 0)
        setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Binding before connect fixes the source address; its port is left to the kernel.
    if (from != nullptr) {
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        if (inet_pton(AF_INET, from, &local.sin_addr) != 1
            || bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(sock);
            return -1;
        }
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

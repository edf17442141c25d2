#include "net/server_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CServerStream::CServerStream(int streamPort) : CNetStream(streamPort, ""), listenSock(-1) {}

// Raises text + strerror(errno) after closing the listening socket, which is
// of no further use once Open has failed.
[[noreturn]] static void FailListening(int& listenSock, const std::string& text)
{
    const int error = errno;
    close(listenSock);
    listenSock = -1;
    throw CNetworkException(text + std::strerror(error));
}

// Accepts exactly one peer; the listening socket is closed once it has been
// accepted (it is never used again).
void CServerStream::Open()
{
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t addressLength = sizeof address;

    listenSock = socket(AF_INET, SOCK_STREAM, 0);
    if (listenSock < 0)
        throw CNetworkException(std::string("Unable to create a socket: ") + std::strerror(errno));
    if (bind(listenSock, reinterpret_cast<sockaddr*>(&address), addressLength) < 0)
        FailListening(listenSock, "Unable to bind to port " + std::to_string(port) + ": ");
    if (listen(listenSock, 1) < 0)
        FailListening(listenSock, "Unable to listen: ");
    sock = accept(listenSock, reinterpret_cast<sockaddr*>(&address), &addressLength);
    if (sock < 0)
        FailListening(listenSock, "Unable to accept connection: ");
    peer = inet_ntoa(address.sin_addr);
    close(listenSock);
    listenSock = -1;
}

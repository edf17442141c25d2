/*
 * Points netStream at one end of a socket pair and restores the previous stream on destruction, so
 * these objects must be destroyed in reverse order when nested.
 */
#include "tests/support/sent_bytes.h"

#include <sys/socket.h>
#include <unistd.h>

CSentBytes::CSentBytes()
{
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    previous = netStream;
    stream = new CPairStream(fds[0]);
    netStream = stream;
}

CSentBytes::~CSentBytes()
{
    netStream = previous;
    close(fds[0]);
    if (fds[1] >= 0)
        close(fds[1]);
    // The descriptor is already closed, so the stream must not keep its number.
    stream->sock = -1;
    delete stream;
}

std::vector<unsigned char> CSentBytes::Take()
{
    std::vector<unsigned char> bytes;
    unsigned char buffer[256];
    ssize_t n;
    // MSG_DONTWAIT ends the loop once the socket is empty, where a plain recv would block.
    while ((n = recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

void CSentBytes::ClosePeer()
{
    close(fds[1]);
    fds[1] = -1;
}

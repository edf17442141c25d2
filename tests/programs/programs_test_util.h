#ifndef TESTS_PROGRAMS_PROGRAMS_TEST_UTIL_H
#define TESTS_PROGRAMS_PROGRAMS_TEST_UTIL_H

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "net/net_stream.h"

// A stream over one end of a socket pair; the test reads the other end.
class CPairStream : public CNetStream {
public:
    explicit CPairStream(int fd) : CNetStream(0, "") { sock = fd; }
    void Open() override {}
};

// Installs a CPairStream as netStream for the life of the object.
class CSentBytes {
public:
    CSentBytes()
    {
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        previous = netStream;
        stream = new CPairStream(fds[0]);
        netStream = stream;
    }
    ~CSentBytes()
    {
        netStream = previous;
        close(fds[0]);
        if (fds[1] >= 0)
            close(fds[1]);
        stream->sock = -1;
        delete stream;
    }
    // Everything written so far and not yet taken.
    std::vector<unsigned char> Take()
    {
        std::vector<unsigned char> bytes;
        unsigned char buffer[256];
        ssize_t n;
        while ((n = recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        return bytes;
    }
    // Makes every later send fail: the peer's end is gone.
    void ClosePeer() { close(fds[1]); fds[1] = -1; }

    int fds[2];
    CPairStream* stream;  // owned
    CNetStream* previous;
};

#endif

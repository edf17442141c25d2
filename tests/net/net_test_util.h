#ifndef TESTS_NET_NET_TEST_UTIL_H
#define TESTS_NET_NET_TEST_UTIL_H

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/net_stream.h"
#include "tests/support/pair_stream.h"

// A connected pair of stream sockets: ours goes to a CPairStream (which
// closes it), theirs is the peer's end, driven by raw system calls.
struct SocketPair {
    SocketPair()
    {
        int fds[2];
        EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
        ours = fds[0];
        theirs = fds[1];
    }
    ~SocketPair() { CloseTheirs(); }
    void CloseTheirs()
    {
        if (theirs >= 0)
            close(theirs);
        theirs = -1;
    }
    int ours;
    int theirs;
};

inline void WriteRaw(int fd, const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += (size_t)n;
    }
}

inline std::vector<unsigned char> ReadRaw(int fd, size_t count)
{
    std::vector<unsigned char> bytes(count);
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(fd, bytes.data() + done, count - done);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
    bytes.resize(done);
    return bytes;
}

// Everything fd gives until its end (or a failed read), as text.
inline std::string ReadToEnd(int fd)
{
    std::string text;
    char piece[256];
    ssize_t n;
    while ((n = read(fd, piece, sizeof piece)) > 0)
        text.append(piece, (size_t)n);
    return text;
}

// The header of a frame as it travels: big-endian type and length.
inline std::vector<unsigned char> Header(uint32_t type, uint32_t length)
{
    std::vector<unsigned char> bytes;
    for (uint32_t value : {type, length})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back((unsigned char)(value >> shift));
    return bytes;
}

inline std::vector<unsigned char> Frame(uint32_t type, const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> bytes = Header(type, (uint32_t)payload.size());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<unsigned char> Payload(const CNetMessage& message)
{
    if (message.data == nullptr)
        return {};
    return std::vector<unsigned char>(message.data, message.data + message.GetLength());
}

// Runs body, which must raise CNetworkException, and returns its text.
template <class Body>
std::string FailureOf(Body body)
{
    try {
        body();
    } catch (const CNetworkException& error) {
        return error.message;
    }
    ADD_FAILURE() << "no CNetworkException raised";
    return "";
}

#endif

/*
 * Wraps a pipe whose ends can be closed one at a time. ReadToEnd blocks while a write end is open,
 * so CloseWrite goes before it where this process holds one.
 */
#include "tests/support/test_pipe.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

CTestPipe::CTestPipe(bool small)
{
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    if (small) {
        EXPECT_GT(fcntl(ends[1], F_SETPIPE_SZ, (int)SMALL_SIZE), 0);
    }
}

CTestPipe::~CTestPipe()
{
    CloseRead();
    CloseWrite();
}

void CTestPipe::CloseRead()
{
    if (ends[0] >= 0)
        close(ends[0]);
    // Marks the end as closed, so the destructor does not close it twice.
    ends[0] = -1;
}

void CTestPipe::CloseWrite()
{
    if (ends[1] >= 0)
        close(ends[1]);
    ends[1] = -1;
}

std::string CTestPipe::ReadToEnd()
{
    std::string text;
    for (std::string some; !(some = ReadSome()).empty();)
        text += some;
    return text;
}

std::string CTestPipe::ReadSome()
{
    char buffer[65536];
    ssize_t got;
    do
        got = read(ends[0], buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    // A read error gives "" too, which also stops ReadToEnd.
    return got > 0 ? std::string(buffer, (size_t)got) : "";
}

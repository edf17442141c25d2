#ifndef TESTS_SUPPORT_TEST_PIPE_H
#define TESTS_SUPPORT_TEST_PIPE_H

#include <string>

// A pipe whose two ends the test owns, closed with it; its buffer made as
// small as the system allows (one page) where the size of what fits in it
// matters.
class CTestPipe {
public:
    static constexpr size_t SMALL_SIZE = 4096;

    explicit CTestPipe(bool small = false);
    ~CTestPipe();
    CTestPipe(const CTestPipe&) = delete;
    CTestPipe& operator=(const CTestPipe&) = delete;

    void CloseRead();
    void CloseWrite();
    // Everything until the write end is closed.
    std::string ReadToEnd();
    // What one read gets, waiting for the first byte ("" at the end).
    std::string ReadSome();

    int ends[2] = {-1, -1};
};

#endif

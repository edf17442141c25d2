#ifndef TESTS_SUPPORT_SENT_BYTES_H
#define TESTS_SUPPORT_SENT_BYTES_H

#include <vector>

#include "net/net_stream.h"
#include "tests/support/pair_stream.h"

// Installs a CPairStream as netStream for the life of the object; the test
// reads what was sent from the other end of the pair.
class CSentBytes {
public:
    CSentBytes();
    ~CSentBytes();
    CSentBytes(const CSentBytes&) = delete;
    CSentBytes& operator=(const CSentBytes&) = delete;

    // Everything written so far and not yet taken.
    std::vector<unsigned char> Take();
    // Makes every later send fail: the peer's end is gone.
    void ClosePeer();

private:
    int fds[2];
    CPairStream* stream;  // owned; its descriptor is closed here
    CNetStream* previous;
};

#endif

#ifndef TESTS_SUPPORT_PAIR_STREAM_H
#define TESTS_SUPPORT_PAIR_STREAM_H

#include "net/net_stream.h"

// A stream over a descriptor made by the test (one end of a socket pair):
// already open, so Open does nothing.
class CPairStream : public CNetStream {
public:
    explicit CPairStream(int fd);
    void Open() override;
};

#endif

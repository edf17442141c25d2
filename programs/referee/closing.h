#ifndef PROGRAMS_REFEREE_CLOSING_H
#define PROGRAMS_REFEREE_CLOSING_H

#include <cstddef>
#include <vector>

// A connection to close once what it is still owed has been sent.
struct CClosing {
    int fd;                     // taken over: closed by CloseConnections
    const unsigned char* data;  // the bytes still owed (they outlive CloseConnections)
    size_t size;
};

// Sends each connection its bytes, then ends its sending side and reads
// (and drops) what it still sends until its sending ends too, and closes
// it: a socket closed with bytes unread would be reset, and its program
// would see the reset, maybe before the last bytes, instead of the end of
// the stream. One that has ended its sending already is still sent its
// bytes. A connection not done within timeoutMs, or failing, is closed as
// it is.
void CloseConnections(std::vector<CClosing>& connections, int timeoutMs);

#endif

#ifndef PROGRAMS_REFEREE_SOCKETS_H
#define PROGRAMS_REFEREE_SOCKETS_H

#include <cstddef>
#include <string>

// The referee's sockets: non-blocking, and every one that carries the game
// sends at once (TCP_NODELAY). Failures raise CNetworkException with the
// game programs' texts.

// A socket listening on port of every local interface. The address is
// reusable at once: the referee closes its connections first, so the port
// would otherwise stay taken for a minute after each game.
int ListenOn(int port);
// A connection waiting on listenSock, or -1 when none is; address gets the
// peer's dotted-decimal address.
int AcceptFrom(int listenSock, std::string& address);
// Connects to host (a name or a dotted-decimal address) on port as the
// client program does; address gets the address connected to.
int ConnectTo(const std::string& host, int port, std::string& address);

// Lets the program have count descriptors open at once, raising its limit
// as far as the system allows; raises CNetworkException when that is less.
void AllowDescriptors(size_t count);

// Sockets of the relay are polled, never waited on in a call.
void MakeNonBlocking(int sock);

// A descriptor closed exactly once.
class CSocket {
public:
    explicit CSocket(int descriptor = -1) : fd(descriptor) {}
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    ~CSocket() { Close(); }

    int Get() const { return fd; }
    void Reset(int descriptor)
    {
        Close();
        fd = descriptor;
    }
    // Gives the descriptor up to the caller, who closes it.
    int Release()
    {
        const int released = fd;
        fd = -1;
        return released;
    }
    void Close();

private:
    int fd;
};

#endif

#ifndef TESTS_SUPPORT_LOOPBACK_H
#define TESTS_SUPPORT_LOOPBACK_H

// TCP on the loopback interface, for the tests and benchmarks that stand in
// for a player or a spectator of a real program.

#include <netinet/in.h>

// A TCP socket bound to a free port of address (INADDR_LOOPBACK, or
// INADDR_ANY for every interface), listening where listening; -1 where that
// fails.
int BoundSocket(in_addr_t address, bool listening);

// The port a bound socket has; throws std::runtime_error when it has none.
int PortOf(int sock);

// A socket connected to port on 127.0.0.1 (closed on exec), with a receive
// buffer of receiveBuffer bytes where that is above 0; -1 where nothing
// accepts there (yet).
int ConnectLoopback(int port, int receiveBuffer = 0);
// The same, from the loopback address from (any of 127.0.0.0/8, all of them
// this machine's), so that a test can stand for connections from several
// machines.
int ConnectLoopbackFrom(int port, const char* from, int receiveBuffer = 0);

#endif

#ifndef PROGRAMS_REFEREE_SOCKETS_H
#define PROGRAMS_REFEREE_SOCKETS_H

#include <cstddef>
#include <string>

#include "net/socket.h"

// The referee's sockets (net/socket.h): non-blocking, and every one that
// carries the game sends at once (TCP_NODELAY). Failures raise
// CNetworkException with the game programs' texts.

// A socket listening on port of every local interface. The address is
// reusable at once: the referee closes its connections first, so the port
// would otherwise stay taken for a minute after each game.
CSocket ListenOn(int port);
// A connection waiting on listening, or an empty socket when none is;
// address gets the peer's dotted-decimal address.
CSocket AcceptFrom(const CSocket& listening, std::string& address);
// Connects to host (a name or a dotted-decimal address) on port as the
// client program does; address gets the address connected to.
CSocket ConnectTo(const std::string& host, int port, std::string& address);

// Lets the program have count descriptors open at once, raising its limit
// as far as the system allows; raises CNetworkException when that is less.
void AllowDescriptors(size_t count);

#endif

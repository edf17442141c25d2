#ifndef PROGRAMS_LAUNCHER_PORTS_H
#define PROGRAMS_LAUNCHER_PORTS_H

#include <vector>

// A TCP port that nothing on this machine uses now, taken by the system,
// and none of avoid (ports handed out already, but not listened on yet);
// with nextFree, one whose next port is free as well, and not one to avoid
// either (for a game port and its spectator port). Throws CLaunchError
// when none is found.
int FreePort(bool nextFree, const std::vector<int>& avoid = {});

// The ports of a network game's white: the game port, where the referee
// takes black (givenPort, or one found free when it is 0), the spectator
// port after it, and the port the server window listens on for the
// referee, which is neither of the other two.
struct CServerPorts {
    int game = 0;
    int server = 0;
    int Spectators() const { return game + 1; }
};
CServerPorts ServerPorts(int givenPort);

// True when a socket of this machine listens on the TCP port (read from
// /proc/net/tcp and tcp6, so that nothing connects to a program that
// accepts one connection only).
bool IsListening(int port);

#endif

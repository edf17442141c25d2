#ifndef PROGRAMS_LAUNCHER_PORTS_H
#define PROGRAMS_LAUNCHER_PORTS_H

// A TCP port that nothing on this machine uses now, taken by the system;
// with nextFree, one whose next port is free as well (for a game port and
// its spectator port). Throws CLaunchError when none is found.
int FreePort(bool nextFree);

// True when a socket of this machine listens on the TCP port (read from
// /proc/net/tcp and tcp6, so that nothing connects to a program that
// accepts one connection only).
bool IsListening(int port);

#endif

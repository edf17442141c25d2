#ifndef PROGRAMS_LAUNCHER_PORTS_H
#define PROGRAMS_LAUNCHER_PORTS_H

#include <vector>

// Where the referee of a game on a game port takes its spectators and its
// views: the next two ports. The watch port given to velmora watch is the
// spectator port, so its events port is the one after it.
constexpr int SpectatorPortOf(int gamePort) { return gamePort + 1; }
constexpr int EventsPortBeside(int spectatorPort) { return spectatorPort + 1; }
constexpr int EventsPortOf(int gamePort) { return EventsPortBeside(SpectatorPortOf(gamePort)); }
// The ports a game with a referee takes in a row, from the game port.
constexpr int REFEREE_PORT_RUN = 3;

// A TCP port that nothing on this machine uses now, taken by the system,
// and none of avoid (ports handed out already, but not listened on yet);
// with a run of more than one, one whose next run - 1 ports are free as
// well, and none of them one to avoid either (for a game port, its
// spectator port and its events port). Throws CLaunchError when none is
// found.
int FreePort(int run, const std::vector<int>& avoid = {});

// The ports of a network game's white: the game port, where the referee
// takes black (givenPort, or one found free when it is 0), the spectator
// port after it and the events port after that, and the port the server
// window listens on for the referee, which is none of the other three. A
// given port whose run is not free is refused (CLaunchError) at once.
struct CServerPorts {
    int game = 0;
    int server = 0;
    int Spectators() const { return SpectatorPortOf(game); }
    int Events() const { return EventsPortOf(game); }
};
CServerPorts ServerPorts(int givenPort);

// True when a socket of this machine listens on the TCP port (read from
// /proc/net/tcp and tcp6, so that nothing connects to a program that
// accepts one connection only).
bool IsListening(int port);

#endif

#include "programs/launcher/ports.h"

#include <errno.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "input/port_number.h"
#include "net/socket.h"
#include "programs/launcher/child_program.h"

namespace {

// A socket bound to a port (0: the system's choice) on every address, and
// the port it got, 0 when it is taken. Having never listened, the socket
// leaves no TIME-WAIT behind when it is closed.
struct CProbe {
    CSocket sock;
    int port = 0;
};

CProbe TryBind(int port)
{
    CProbe probe;
    probe.sock = CSocket::Tcp();
    if (!probe.sock.IsOpen())
        throw CLaunchError(std::string("cannot make a socket: ") + strerror(errno));
    if (probe.sock.Bind(port))
        probe.port = probe.sock.LocalPort();
    return probe;
}

}  // namespace

int FreePort(int run, const std::vector<int>& avoid)
{
    const auto avoided = [&avoid](int port) {
        return std::find(avoid.begin(), avoid.end(), port) != avoid.end();
    };
    // The ports the system offers that cannot be handed out stay bound
    // until a port is found, so that it offers others.
    std::vector<CSocket> passedOver;
    for (int attempt = 0; attempt < 100; ++attempt) {
        CProbe probe = TryBind(0);
        if (probe.port == 0)
            break;
        const int port = probe.port;
        bool free = !avoided(port) && port <= MAX_PORT - (run - 1);
        // The others are bound only while they are looked at; one that is
        // held only for the system to offer others is let go for it.
        for (int next = port + 1; free && next < port + run; ++next) {
            passedOver.erase(
                std::remove_if(passedOver.begin(), passedOver.end(),
                               [next](const CSocket& held) { return held.LocalPort() == next; }),
                passedOver.end());
            free = !avoided(next) && TryBind(next).port == next;
        }
        if (free)
            return port;
        passedOver.push_back(std::move(probe.sock));
    }
    throw CLaunchError("cannot find a free TCP port");
}

CServerPorts ServerPorts(int givenPort)
{
    CServerPorts ports;
    // A given port is looked at before anything starts: one in use would
    // be found only once the referee fails to listen on it.
    for (int port = givenPort; givenPort != 0 && port < givenPort + REFEREE_PORT_RUN; ++port)
        if (TryBind(port).port != port)
            throw CLaunchError("port " + std::to_string(port) + " is in use on this machine ("
                               + (port == givenPort ? std::string("the game port")
                                                    : "the game port " + std::to_string(givenPort)
                                                          + " takes the next two")
                               + "): choose another PORT");
    ports.game = givenPort != 0 ? givenPort : FreePort(REFEREE_PORT_RUN);
    ports.server = FreePort(1, {ports.game, ports.Spectators(), ports.Events()});
    return ports;
}

bool IsListening(int port)
{
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // the column names
        while (std::getline(in, line)) {
            // "  0: 0100007F:0FA0 00000000:0000 0A ...": local address:port,
            // remote address:port, state (0A: listening).
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            if (!(fields >> slot >> local >> remote >> state) || state != "0A")
                continue;
            const std::string::size_type colon = local.rfind(':');
            if (colon != std::string::npos
                && std::stoi(local.substr(colon + 1), nullptr, 16) == port)
                return true;
        }
    }
    return false;
}

#include "programs/launcher/ports.h"

#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "input/port_number.h"
#include "programs/launcher/child_program.h"

namespace {

// Binds a socket to the port (0: the system's choice) on every address and
// returns the port it got, or 0 when it is taken. The socket is closed at
// once: having never listened, it leaves no TIME-WAIT behind.
int TryBind(int port)
{
    int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        throw CLaunchError(std::string("cannot make a socket: ") + strerror(errno));
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    int got = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        got = ntohs(address.sin_port);
    close(sock);
    return got;
}

}  // namespace

int FreePort(bool nextFree)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int port = TryBind(0);
        if (port == 0)
            break;
        if (!nextFree || (port < MAX_PORT && TryBind(port + 1) == port + 1))
            return port;
    }
    throw CLaunchError("cannot find a free TCP port");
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

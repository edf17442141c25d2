#include "net/socket_options.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// Sets one TCP option of sock to 1.
static bool SetTcpFlag(int sock, int option)
{
    const int on = 1;
    return setsockopt(sock, IPPROTO_TCP, option, &on, sizeof on) == 0;
}

bool SetNoDelay(int sock) { return SetTcpFlag(sock, TCP_NODELAY); }

bool ArmQuickAck(int sock) { return SetTcpFlag(sock, TCP_QUICKACK); }

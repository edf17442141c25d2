/*
 * Switches on TCP options with setsockopt; ArmQuickAck ignores a failure, so receiving goes on
 * without it.
 */
#include "net/socket_options.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

bool SetNoDelay(int sock)
{
    const int on = 1;
    return setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

void ArmQuickAck(int sock)
{
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

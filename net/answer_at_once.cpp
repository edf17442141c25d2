#include "net/answer_at_once.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

void AnswerAtOnce(CNetStream& stream)
{
    const int on = 1;
    if (setsockopt(stream.sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0)
        stream.quickAck = true;
}

void ArmQuickAck(int sock)
{
    const int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

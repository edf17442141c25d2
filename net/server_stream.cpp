#include "net/server_stream.h"

#include "net/socket.h"

CServerStream::CServerStream(int streamPort) : CNetStream(streamPort, ""), listenSock(-1) {}

// Accepts exactly one peer; the listening socket is closed once it has been
// accepted (it is never used again), or once Open has failed. It sets no
// socket option: its port stays taken for a while after a game.
void CServerStream::Open()
{
    const CSocket listening = CSocket::Listen(port, 1, AddressReuse::kNo);
    listenSock = listening.Get();
    try {
        sock = listening.Accept(peer).Release();
    } catch (const CNetworkException&) {
        listenSock = -1;
        throw;
    }
    listenSock = -1;
}

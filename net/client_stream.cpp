#include "net/client_stream.h"

#include "net/socket.h"

CClientStream::CClientStream(int streamPort, const std::string& streamPeer)
    : CNetStream(streamPort, streamPeer)
{
}

// peer becomes the address connected to once the host is resolved.
void CClientStream::Open()
{
    const std::string host = peer;
    sock = CSocket::Connect(host, port, peer).Release();
}

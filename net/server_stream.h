#ifndef NET_SERVER_STREAM_H
#define NET_SERVER_STREAM_H

#include "net/net_stream.h"

// The listening end: accepts exactly one peer.
class CServerStream : public CNetStream {
public:
    explicit CServerStream(int streamPort);
    void Open() override;

    // The listening socket while Open waits for the peer; -1 otherwise.
    int listenSock;
};

#endif

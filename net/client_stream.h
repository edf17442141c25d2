#ifndef NET_CLIENT_STREAM_H
#define NET_CLIENT_STREAM_H

#include <string>

#include "net/net_stream.h"

// The connecting end: resolves peer and connects to it.
class CClientStream : public CNetStream {
public:
    CClientStream(int streamPort, const std::string& streamPeer);
    void Open() override;
};

#endif

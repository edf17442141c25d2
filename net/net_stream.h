#ifndef NET_NET_STREAM_H
#define NET_NET_STREAM_H

#include <string>

#include "net/net_exception.h"
#include "net/net_message.h"

// One connected TCP stream. Abstract: the two ends open it differently.
class CNetStream {
public:
    CNetStream(int streamPort, const std::string& streamPeer);
    // Owns sock: a copy would close it twice.
    CNetStream(const CNetStream&) = delete;
    CNetStream& operator=(const CNetStream&) = delete;
    virtual ~CNetStream();
    virtual void Open() = 0;

    // Writes all count bytes or raises CNetworkException.
    void Send(const void* bytes, int count);
    // Reads exactly count bytes or raises CNetworkException.
    void Receive(void* buffer, int count);

    int sock;
    std::string localName;
    std::string localAddress;
    std::string peer;
    int port;
    bool stop;
    // Set by AnswerAtOnce (net/answer_at_once.h): Receive then asks for an
    // immediate acknowledgement before each read. The game programs leave
    // it unset: they set no socket option.
    bool quickAck = false;
};

// Writes the frame: type, length, then the payload. A message whose length
// exceeds INT_MAX, or that has a length but no payload, raises
// CNetworkException before anything is sent.
CNetStream& operator<<(CNetStream& stream, const CNetMessage& message);
CNetStream& operator>>(CNetStream& stream, CNetMessage& message);

// The program's one stream, set once at start-up.
extern CNetStream* netStream;

#endif

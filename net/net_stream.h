#ifndef NET_NET_STREAM_H
#define NET_NET_STREAM_H

#include <array>
#include <cstddef>
#include <string>

#include "net/frame_format.h"
#include "net/frame_reader.h"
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
    // The frame being received: the stream input reads through it, never
    // past the frame's end. Only the receiving side touches it.
    CFrameReader input{MAX_KEPT_PAYLOAD};
};

// Writes the three parts of a frame, each with a Send of its own: the 4
// bytes at type, the 4 at length (both already in network byte order), then
// size payload bytes.
void SendFrame(CNetStream& stream, const void* type, const void* length, const void* payload,
               uint32_t size);

// Writes the frame: type, length, then the payload. A message whose length
// exceeds INT_MAX, or that has a length but no payload, raises
// CNetworkException before anything is sent.
CNetStream& operator<<(CNetStream& stream, const CNetMessage& message);
// Writes a whole frame as a frame writer made it (net/frame_writer.h), in
// the same three parts as a message.
template <size_t SIZE>
CNetStream& operator<<(CNetStream& stream, const std::array<unsigned char, SIZE>& frame)
{
    static_assert(SIZE >= FRAME_HEADER_SIZE, "a frame holds at least its header");
    SendFrame(stream, frame.data(), frame.data() + FRAME_LENGTH_OFFSET,
              frame.data() + FRAME_HEADER_SIZE, (uint32_t)(SIZE - FRAME_HEADER_SIZE));
    return stream;
}
// Reads one whole frame into message: its type, and its payload as the
// stream's input keeps it (the first MAX_KEPT_PAYLOAD bytes; the length
// says how many). The message changes only once the frame is whole.
CNetStream& operator>>(CNetStream& stream, CNetMessage& message);

// The program's one stream, set once at start-up.
extern CNetStream* netStream;

#endif

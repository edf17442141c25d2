#ifndef NET_NET_MESSAGE_H
#define NET_NET_MESSAGE_H

#include <cstdint>

#include "net/frame_format.h"

// One framed message (net/frame_format.h): type and length are held in
// network byte order, so they go to and come from the connection exactly as
// they lie here.
// Invariant: data holds GetLength() bytes, or is null.
class CNetMessage {
public:
    CNetMessage();
    // Copies length bytes from source into a payload of its own; no payload
    // when source is null.
    CNetMessage(uint32_t messageType, uint32_t messageLength, const void* source);
    // A message owns its payload: it can be moved, never copied, so no two
    // messages ever release the same buffer. Moves take the payload over and
    // leave other empty (type 0, length 0).
    CNetMessage(const CNetMessage& other) = delete;
    CNetMessage& operator=(const CNetMessage& other) = delete;
    CNetMessage(CNetMessage&& other) noexcept;
    CNetMessage& operator=(CNetMessage&& other) noexcept;
    ~CNetMessage();

    void SetType(uint32_t value);
    void SetLength(uint32_t value);
    uint32_t GetType() const;
    uint32_t GetLength() const;
    // Replaces the payload by buffer (allocated with new[]), taking it over.
    void TakePayload(unsigned char* buffer);

    uint32_t type;        // network byte order
    uint32_t length;      // network byte order
    unsigned char* data;  // owned payload (new[]), or null
};

// Allocates a payload of count bytes (a valid buffer also for 0); ends the
// process with the memory-failure text when memory runs out.
unsigned char* AllocatePayload(uint32_t count);

#endif

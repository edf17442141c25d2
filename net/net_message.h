#ifndef NET_NET_MESSAGE_H
#define NET_NET_MESSAGE_H

#include <cstdint>

// Message types of the game protocol.
enum { MSG_MOVE = 1, MSG_PROMOTION = 2 };

// One framed message: type and length are held in network byte order, so
// they go to and come from the connection exactly as they lie here.
class CNetMessage {
public:
    CNetMessage();
    // Copies length bytes from source into a payload of its own; no payload
    // when source is null.
    CNetMessage(uint32_t messageType, uint32_t messageLength, const void* source);
    CNetMessage(const CNetMessage& other);
    CNetMessage& operator=(const CNetMessage& other);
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

#endif

/*
 * Keeps a frame's header in network byte order and owns its payload buffer. The accessors convert
 * on the way in and out, the moves hand the buffer on and empty the source, and the destructor
 * frees it.
 */
#include "net/net_message.h"

#include <arpa/inet.h>

#include <cstring>
#include <new>

#include "chess/fatal_error.h"

unsigned char* AllocatePayload(uint32_t count) { return NewOrExit<unsigned char[]>(count); }

// A new payload holding count bytes copied from source, or null without one.
static unsigned char* CopyPayload(const void* source, uint32_t count)
{
    // A null source gives no payload even if count is not zero; operator<< refuses to send such a
    // message.
    if (source == nullptr)
        return nullptr;
    unsigned char* buffer = AllocatePayload(count);
    if (count > 0)
        std::memcpy(buffer, source, count);
    return buffer;
}

CNetMessage::CNetMessage() : type(0), length(0), data(nullptr) {}

CNetMessage::CNetMessage(uint32_t messageType, uint32_t messageLength, const void* source)
    : type(htonl(messageType)),
      length(htonl(messageLength)),
      data(CopyPayload(source, messageLength))
{
}

CNetMessage::CNetMessage(CNetMessage&& other) noexcept
    : type(other.type), length(other.length), data(other.data)
{
    other.type = 0;
    other.length = 0;
    other.data = nullptr;
}

CNetMessage& CNetMessage::operator=(CNetMessage&& other) noexcept
{
    // Without this test, moving a message onto itself would free its payload and leave it empty.
    if (this != &other) {
        delete[] data;
        type = other.type;
        length = other.length;
        data = other.data;
        other.type = 0;
        other.length = 0;
        other.data = nullptr;
    }
    return *this;
}

CNetMessage::~CNetMessage() { delete[] data; }

void CNetMessage::SetType(uint32_t value) { type = htonl(value); }

// Changes only the number: the caller must make the payload match, as operator>> does by calling
// TakePayload next.
void CNetMessage::SetLength(uint32_t value) { length = htonl(value); }

uint32_t CNetMessage::GetType() const { return ntohl(type); }

uint32_t CNetMessage::GetLength() const { return ntohl(length); }

void CNetMessage::TakePayload(unsigned char* buffer)
{
    // Handing back the buffer already held must not free it.
    if (buffer != data)
        delete[] data;
    data = buffer;
}

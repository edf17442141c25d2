/*
 * Converts between numbers and their wire bytes, and decides from a frame's type and announced
 * length whether a board acts on it.
 */
#include "net/frame_format.h"

uint32_t UsedPayloadLength(uint32_t type)
{
    if (type == MSG_MOVE)
        return MOVE_PAYLOAD_SIZE;
    if (type == MSG_PROMOTION)
        return PROMOTION_PAYLOAD_SIZE;
    return 0;
}

bool IsMoveFrame(uint32_t type, uint32_t length)
{
    return type == MSG_MOVE && length >= MOVE_PAYLOAD_SIZE;
}

bool IsPromotionFrame(uint32_t type, uint32_t length)
{
    return type == MSG_PROMOTION && length >= PROMOTION_PAYLOAD_SIZE;
}

uint32_t BigEndianAt(const unsigned char* bytes)
{
    // Each byte is widened before its shift: as a promoted int, 128 or more shifted by 24 would
    // not fit.
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8
           | (uint32_t)bytes[3];
}

void PutBigEndian(unsigned char* bytes, uint32_t value)
{
    // Shifts run 24, 16, 8, 0, so 258 becomes 0, 0, 1, 2.
    for (int byte = 0; byte < 4; ++byte)
        bytes[byte] = (unsigned char)(value >> (24 - 8 * byte));
}

CMove MoveInPayload(const unsigned char* payload) { return CMove(payload[0], payload[1]); }

int32_t KindInPayload(const unsigned char* payload) { return (int32_t)BigEndianAt(payload); }

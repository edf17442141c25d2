/*
 * Builds a CNetMessage from a byte vector's size and data.
 */
#include "tests/support/message_of.h"

CNetMessage MessageOf(uint32_t type, const std::vector<unsigned char>& payload)
{
    return CNetMessage(type, (uint32_t)payload.size(), payload.data());
}

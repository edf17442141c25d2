#ifndef TESTS_SUPPORT_MESSAGE_OF_H
#define TESTS_SUPPORT_MESSAGE_OF_H

#include <cstdint>
#include <vector>

#include "net/net_message.h"

// A message of type whose payload is a copy of payload.
CNetMessage MessageOf(uint32_t type, const std::vector<unsigned char>& payload);

#endif

#ifndef NET_RECEIVED_MESSAGE_H
#define NET_RECEIVED_MESSAGE_H

#include <cstdint>

#include "chess/board.h"
#include "net/frame_format.h"
#include "net/net_message.h"

// A received message as the board takes it: its type and the payload bytes
// the board reads, no more. Fixed in size, so it is handed from thread to
// thread and applied without any allocation.
struct CReceivedMessage {
    uint32_t type;    // host byte order
    uint32_t length;  // payload bytes kept: UsedPayloadLength(type), or fewer
    unsigned char payload[MAX_USED_PAYLOAD];
};

// The received form of message: its type and its first
// UsedPayloadLength(type) payload bytes (fewer when it has fewer).
CReceivedMessage ReceivedMessageOf(const CNetMessage& message);

// Applies one received message to board: a move is carried out unchecked
// and flips turn, a promotion message sets promotion, anything else (and a
// payload too short for its type) is ignored. Returns true when the board
// must be redrawn, which is when a move was carried out. Calls no GLUT
// function: the caller requests the redraw.
bool ApplyReceived(const CReceivedMessage& message, CBoard& board);

// The same for a whole message, where one is at hand (a peer with no
// queue): ApplyReceived of its received form.
bool ApplyMessage(const CNetMessage& message, CBoard& board);

#endif

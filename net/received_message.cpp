/*
 * Cuts a network message down to the few bytes the board reads, then applies them. The lengths
 * from UsedPayloadLength serve both steps: they cap the copy and later reject a payload that is
 * too short.
 */
#include "net/received_message.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cassert>
#include <cstring>

uint32_t UsedPayloadLength(uint32_t type)
{
    if (type == MSG_MOVE)
        return 2;
    if (type == MSG_PROMOTION)
        return 4;
    return 0;
}

CReceivedMessage ReceivedMessageOf(const CNetMessage& message)
{
    CReceivedMessage received = {};
    received.type = message.GetType();
    // A move with 10 payload bytes keeps 2; one with 1 byte keeps 1, which ApplyReceived then
    // ignores.
    received.length = std::min(message.GetLength(), UsedPayloadLength(received.type));
    assert(received.length <= sizeof received.payload);
    if (received.length > 0)
        std::memcpy(received.payload, message.data, received.length);
    return received;
}

bool ApplyReceived(const CReceivedMessage& message, CBoard& board)
{
    if (message.length < UsedPayloadLength(message.type))
        return false;
    if (message.type == MSG_MOVE) {
        board.ApplyMove(CMove(message.payload[0], message.payload[1]));
        PassTurn(board);
        return true;
    }
    if (message.type == MSG_PROMOTION) {
        uint32_t kind;
        // Copied because payload is a byte array and need not be aligned for a uint32_t.
        std::memcpy(&kind, message.payload, 4);
        board.promotion = (int32_t)ntohl(kind);
    }
    return false;
}

bool ApplyMessage(const CNetMessage& message, CBoard& board)
{
    return ApplyReceived(ReceivedMessageOf(message), board);
}

/*
 * Cuts a received message down to the bytes the board reads and applies that short form to a
 * board; ApplyMessage does both in one call.
 */
#include "net/received_message.h"

#include <algorithm>
#include <cassert>
#include <cstring>

CReceivedMessage ReceivedMessageOf(const CNetMessage& message)
{
    CReceivedMessage received = {};
    received.type = message.GetType();
    received.length = std::min(message.GetLength(), UsedPayloadLength(received.type));
    assert(received.length <= sizeof received.payload);
    // A message of length 0 may have null data, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (received.length > 0)
        std::memcpy(received.payload, message.data, received.length);
    return received;
}

bool ApplyReceived(const CReceivedMessage& message, CBoard& board)
{
    if (IsMoveFrame(message.type, message.length)) {
        board.ApplyMove(MoveInPayload(message.payload));
        PassTurn(board);
        return true;
    }
    if (IsPromotionFrame(message.type, message.length))
        board.promotion = KindInPayload(message.payload);
    return false;
}

bool ApplyMessage(const CNetMessage& message, CBoard& board)
{
    return ApplyReceived(ReceivedMessageOf(message), board);
}

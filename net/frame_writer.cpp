#include "net/frame_writer.h"

// Writes the header of a frame of type whose payload has length bytes.
static void PutHeader(unsigned char* frame, uint32_t type, uint32_t length)
{
    PutBigEndian(frame, type);
    PutBigEndian(frame + FRAME_LENGTH_OFFSET, length);
}

CMoveFrame MoveFrame(const CMove& move)
{
    CMoveFrame frame;
    PutHeader(frame.data(), MSG_MOVE, MOVE_PAYLOAD_SIZE);
    frame[FRAME_HEADER_SIZE] = move.from;
    frame[FRAME_HEADER_SIZE + 1] = move.to;
    return frame;
}

CPromotionFrame PromotionFrame(int32_t kind)
{
    CPromotionFrame frame;
    PutHeader(frame.data(), MSG_PROMOTION, PROMOTION_PAYLOAD_SIZE);
    PutBigEndian(frame.data() + FRAME_HEADER_SIZE, (uint32_t)kind);
    return frame;
}

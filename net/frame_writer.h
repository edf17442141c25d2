#ifndef NET_FRAME_WRITER_H
#define NET_FRAME_WRITER_H

#include <array>
#include <cstdint>

#include "chess/board.h"
#include "net/frame_format.h"

// The frames of the game's messages, whole, as they travel: header, then
// payload (net/frame_format.h). Fixed in size, so making one allocates
// nothing; a stream sends one with operator<< (net/net_stream.h), the
// referee appends them to what spectators receive.
using CMoveFrame = std::array<unsigned char, FRAME_HEADER_SIZE + MOVE_PAYLOAD_SIZE>;
using CPromotionFrame = std::array<unsigned char, FRAME_HEADER_SIZE + PROMOTION_PAYLOAD_SIZE>;

// The move message of move.
CMoveFrame MoveFrame(const CMove& move);
// The promotion message of kind: the piece a pawn that promotes on the
// receiving board becomes from then on.
CPromotionFrame PromotionFrame(int32_t kind);

#endif

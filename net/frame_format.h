#ifndef NET_FRAME_FORMAT_H
#define NET_FRAME_FORMAT_H

#include <cstddef>
#include <cstdint>

#include "chess/board.h"

// The game's wire format. A connection carries frames, one after another
// with nothing between them: a 32-bit type, a 32-bit payload length (both
// big-endian), then that many payload bytes. A new message type is a
// constant here, its payload's coding beside the two below, and the places
// that act on it.

// Message types of the game protocol.
enum { MSG_MOVE = 1, MSG_PROMOTION = 2 };

// Bytes of a frame before its payload: the type, then the length.
constexpr size_t FRAME_HEADER_SIZE = 8;
// Where the length stands in the header.
constexpr size_t FRAME_LENGTH_OFFSET = 4;
// The payload of a move: its two square codes, from then to.
constexpr uint32_t MOVE_PAYLOAD_SIZE = 2;
// The payload of a promotion: the kind a promoting pawn becomes, a 32-bit
// big-endian number.
constexpr uint32_t PROMOTION_PAYLOAD_SIZE = 4;

// Most payload bytes of a frame that any program of the game keeps. A peer
// may announce up to 4 GiB; every announced byte is read (so the frames
// stay in step) but only this many are kept, so the peer's word never
// decides how much memory is allocated. No message type needs more than 4
// bytes.
constexpr uint32_t MAX_KEPT_PAYLOAD = 64 * 1024;
// Most payload bytes that any message type uses.
constexpr uint32_t MAX_USED_PAYLOAD = PROMOTION_PAYLOAD_SIZE;

// Payload bytes a receiving board reads of a message of type: 2 for a move,
// 4 for a promotion, none for any other type.
uint32_t UsedPayloadLength(uint32_t type);
// A frame of type with length payload bytes is a move (a promotion) that a
// receiving board carries out: of that type, with at least the payload the
// type uses (bytes beyond it are ignored). Any other frame changes nothing.
bool IsMoveFrame(uint32_t type, uint32_t length);
bool IsPromotionFrame(uint32_t type, uint32_t length);

// The 32-bit big-endian number in the 4 bytes at bytes.
uint32_t BigEndianAt(const unsigned char* bytes);
// Writes value as 4 big-endian bytes at bytes.
void PutBigEndian(unsigned char* bytes, uint32_t value);

// The move in a move's payload (at least MOVE_PAYLOAD_SIZE bytes).
CMove MoveInPayload(const unsigned char* payload);
// The kind in a promotion's payload (at least PROMOTION_PAYLOAD_SIZE bytes),
// as sent: no range is checked.
int32_t KindInPayload(const unsigned char* payload);

#endif

#ifndef PROGRAMS_ENGINE_PEER_PLAYABLE_H
#define PROGRAMS_ENGINE_PEER_PLAYABLE_H

#include <string>

#include "chess/board.h"

// Why a UCI engine cannot be given this position, or an empty text when
// it can: each side must have exactly one king, the side not to move must
// not be in check (its king could be taken), and no pawn may stand on the
// first or last row. Positions reached by legal moves always pass; moves
// forced on the board or sent unchecked by a peer can break each rule.
std::string UnplayableReason(const CBoard& board);

#endif

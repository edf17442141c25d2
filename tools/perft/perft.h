#ifndef TOOLS_PERFT_PERFT_H
#define TOOLS_PERFT_PERFT_H

#include <cstdint>

#include "chess/board.h"

struct PerftCount {
    uint64_t leaves = 0;      // positions reached after exactly depth moves
    uint64_t promotions = 0;  // promoting moves anywhere in the tree
};

// Walks every legal move sequence of the given depth from board, the side
// to move being board.turn. Moves are found by asking the piece on every
// from square of that colour about every to square; each one is carried
// out on a copy, and the turn passes to the other colour.
PerftCount Perft(const CBoard& board, int depth);

#endif

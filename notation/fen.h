#ifndef NOTATION_FEN_H
#define NOTATION_FEN_H

#include <string>

#include "chess/board.h"

// The two counters of a FEN record that the board does not keep, counted
// move by move alongside it.
struct CMoveClocks {
    int halfMoves = 0;   // moves since the last capture or pawn move
    int moveNumber = 1;  // 1 at the start, one more after each black move

    // Counts m, about to be carried out on board by the side board.turn.
    void Count(const CBoard& board, const CMove& m);
};

// The position as FEN: the pieces from row 7 down, the side to move
// (board.turn), the castling rights, the en passant square and the two
// counters. A castling right stands for an unmoved king and an unmoved
// castle of its colour on their starting squares; the en passant square is
// the one passed over by a pawn of the side not to move that has just
// stepped two rows from its starting row.
std::string BuildFen(const CBoard& board, const CMoveClocks& clocks);

#endif

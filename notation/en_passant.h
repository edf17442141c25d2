#ifndef NOTATION_EN_PASSANT_H
#define NOTATION_EN_PASSANT_H

#include "chess/board.h"
#include "notation/fen.h"

// Captures en passant as the Laws allow them: only on the move right after
// a pawn's advance of two squares from its starting square, onto the square
// it passed over. The board itself (as the windows do) takes any pawn that
// has just moved two rows, from wherever and in whichever direction.

// The square (its code) that move, about to be made on board, passes over
// when it advances a pawn straight on two rows from its starting row: the
// square where that pawn may be taken en passant on the next move. -1 for
// any other move.
int PassedSquare(const CBoard& board, const CMove& move);

// The square a pawn of the side not to move passed over on the last move,
// as a position set up from FEN shows it (its en passant square), or -1.
int PassedSquareShown(const CBoard& board, const CMoveClocks& clocks);

// The move, about to be made on board, has the shape the board makes a
// capture en passant of: a pawn's diagonal step forward onto an empty
// square.
bool IsEnPassantShape(const CBoard& board, const CMove& move);

#endif

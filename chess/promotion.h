#ifndef CHESS_PROMOTION_H
#define CHESS_PROMOTION_H

#include "chess/board.h"

// When a pawn promotes, and what it becomes: the board's rules, which the
// written forms of moves follow too.

// The kind a promoting pawn becomes for a value of the board's promotion
// field: a knight, bishop or castle for 1 to 3, a queen for any other.
int PromotedKind(int promotionValue);

// The piece promotes on whichever move it makes: it is a pawn on the row
// before its last.
bool PromotesOnItsMove(const CBasePiece& piece);

// The piece on m's from square promotes with m (the board promotes such a
// pawn wherever it goes, unless it ignores the move: a code naming no
// square, or from == to).
bool IsPromotion(const CBoard& board, const CMove& m);

#endif

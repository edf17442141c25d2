#ifndef GAME_POSITION_KEY_H
#define GAME_POSITION_KEY_H

#include <string>

#include "chess/board.h"
#include "notation/fen.h"

// The position as FEN (BuildFen), but with an en passant square only when
// the side to move can really capture en passant there: at passed, the
// square the last move passed over in a pawn's two-row advance from its
// starting row (PassedSquare, -1 for none), and only when a pawn can take
// there (a double step that no pawn can answer leaves the position as it
// was).
std::string PositionFen(const CBoard& board, const CMoveClocks& clocks, int passed);

// What makes two positions the same for repetition: the pieces on their
// squares, the side to move, the castling rights and the en passant
// captures possible (PositionFen without its two counters).
std::string PositionKey(const CBoard& board, int passed);

#endif

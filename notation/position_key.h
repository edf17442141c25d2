#ifndef NOTATION_POSITION_KEY_H
#define NOTATION_POSITION_KEY_H

#include <string>

#include "chess/board.h"
#include "notation/fen.h"

// The position as FEN (BuildFen), but with an en passant square only when
// the side to move can really capture en passant there: a double step that
// no pawn can answer so leaves the position as it was.
std::string PositionFen(const CBoard& board, const CMoveClocks& clocks);

// What makes two positions the same for repetition: the pieces on their
// squares, the side to move, the castling rights and the en passant
// captures possible (PositionFen without its two counters).
std::string PositionKey(const CBoard& board);

#endif

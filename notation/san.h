#ifndef NOTATION_SAN_H
#define NOTATION_SAN_H

#include <string>

#include "chess/board.h"
#include "chess/mover_state.h"

// A move in standard algebraic notation, for a move the side to move may
// play on board (its piece is of colour board.turn and accepts it): the
// piece letter, the file, rank or both of its square when another piece of
// its kind could go to the same square, "x" for a capture (en passant
// included), the destination, "=Q", "=N", "=B" or "=R" for the kind the
// board's promotion field makes; "O-O" and "O-O-O" for castling. after is
// the state of the opponent once the move is made: "+" for a check, "#"
// for a mate.
std::string SanText(const CBoard& board, const CMove& m, EMoverState after);

#endif

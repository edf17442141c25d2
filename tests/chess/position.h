#ifndef TESTS_CHESS_POSITION_H
#define TESTS_CHESS_POSITION_H

#include <string>

#include "chess/board.h"
#include "chess/pieces.h"

// The square and the move named at the start of a text, "e4" and "e2e4"
// (what follows, such as a promotion's letter, is the caller's): short for
// SquareNamed and MoveNamed (fixtures/square_names.h).
unsigned char Sq(const char* name);
CMove Mv(const char* text);

// Builds a board from a FEN-like text: the piece rows from row 7 down, the
// side to move, the castling rights (KQkq or -; a king or castle without a
// right counts as moved) and the en passant square (the pawn beside it has
// just double-stepped). Fields after the pieces may be left out.
CBoard FromFen(const std::string& fen);

// The text dump of the board.
std::string Dump(const CBoard& board);

// The dump, every flag of every piece, turn and promotion: equal texts mean
// equal positions.
std::string Describe(const CBoard& board);

// Empty unless some board invariant is broken; then says which.
std::string BrokenInvariant(const CBoard& board);

#endif

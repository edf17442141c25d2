#ifndef NOTATION_SAN_READER_H
#define NOTATION_SAN_READER_H

#include <string>

#include "chess/board.h"
#include "notation/uci_move.h"

// Reads text, a move in standard algebraic notation, against the moves the
// side to move (board.turn) may play on board, and gives it as the board
// carries it out: the two squares, and for a promotion the kind it makes
// (KIND_KNIGHT to KIND_QUEEN; -1 for any other move).
//
// Read as SanText writes moves, and as other programs do: a piece letter
// (none for a pawn), the file, rank or square the piece comes from when
// needed (more is accepted), "x" for a capture (which may be left out, but
// not written for a move that takes nothing), the destination, the kind a
// pawn becomes as "=Q" or "Q"; "O-O" and "O-O-O", or "0-0" and "0-0-0".
// Check and mate marks ("+", "#") and annotations ("!", "?", "!?", ...)
// after the move are ignored.
//
// Returns false, with error saying why and move unchanged, for a text that
// is not a move in that notation, for a move the side to move may not play
// (taking a king among them, which only a position no game reaches allows),
// for one that more than one piece could make, and for a pawn reaching the
// last rank without the kind it becomes:
//   "Nf6 is not a legal move", "Nd7 is ambiguous: from b8 or f6".
bool ReadSan(const CBoard& board, const std::string& text, CUciMove& move, std::string& error);

#endif

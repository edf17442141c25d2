#ifndef NOTATION_FEN_READER_H
#define NOTATION_FEN_READER_H

#include <string>

#include "chess/board.h"
#include "notation/fen.h"

// A position as a FEN record gives it: the board (its pieces, the side to
// move, the flags castling and en passant depend on) and the two counters.
struct CFenPosition {
    CBoard board;
    CMoveClocks clocks;
    // The square a pawn passed over on the last move in a two-square advance
    // from its starting square, where it may be taken en passant; -1 for none.
    int passed = -1;
};

// The largest half-move count and move number a FEN record may give: far
// beyond any game, and small enough that counting the moves of the longest
// record on from them cannot overflow.
const int MAX_FEN_COUNTER = 1000000;

// Whether a position may have the side not to move in check: never in a
// game of chess, but a move forced against the rules leads to one, and our
// records go on from where it led.
enum class EWaitingSideInCheck { kRefused, kAccepted };

// Reads text, a FEN record of six fields separated by blanks, as BuildFen
// writes it: the pieces from the eighth rank down, the side to move (w or b),
// the castling rights (a subset of KQkq in that order, or -), the en passant
// square (or -), the half-move count and the move number.
//
// On the board a castling right is an unmoved king and castle on their
// starting squares, every other king and castle counts as moved, and an en
// passant square marks the pawn beyond it as having just stepped two rows.
//
// Refuses, returning false with error saying why and position unchanged,
// any text that is not a position of a game: a bad or missing field, ranks
// or squares of the wrong count, a side without its one king, a pawn on the
// first or last rank, more than eight pawns or sixteen pieces of a side, the
// side not to move in check (unless rule accepts it), a castling right without its king and castle
// on their squares, an en passant square that no pawn can just have passed.
bool ReadFen(const std::string& text, CFenPosition& position, std::string& error,
             EWaitingSideInCheck rule = EWaitingSideInCheck::kRefused);

#endif

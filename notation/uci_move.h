#ifndef NOTATION_UCI_MOVE_H
#define NOTATION_UCI_MOVE_H

#include <string>

#include "chess/board.h"
// When a move promotes and to what: the rules the promotion letter follows.
#include "chess/promotion.h"

// A move in coordinate notation: "e2e4", or "e7e8n" for a promotion.
struct CUciMove {
    CMove move;
    int promotion = -1;  // KIND_KNIGHT to KIND_QUEEN as written, -1 when none
};

// Reads a move written as two squares and an optional n, b, r or q.
// Returns false for any other text.
bool ParseUciMove(const std::string& text, CUciMove& out);

// The move as text, with the promotion letter when promotion is a kind
// from KIND_KNIGHT to KIND_QUEEN. A code that names no square has no
// coordinates; such a move, which the board ignores, is written "0000".
std::string UciMoveText(const CMove& m, int promotion = -1);

// The move is one the side to move may play on board: the piece on its
// from square is of colour board.turn and accepts it, and a promotion
// kind is written when, and only when, the move promotes.
bool IsLegalUciMove(const CBoard& board, const CUciMove& m);

#endif

#ifndef CHESS_MOVER_STATE_H
#define CHESS_MOVER_STATE_H

#include "chess/board.h"

// Where the side to move stands.
enum class EMoverState {
    kFree,        // not in check, with a move
    kInCheck,     // in check, with a move out of it
    kCheckmated,  // in check, without a move
    kStalemated,  // not in check, without a move
};

// The state of the side to move (board.turn) on board.
EMoverState MoverState(const CBoard& board);

#endif

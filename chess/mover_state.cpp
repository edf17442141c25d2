/*
 * Crosses two answers, whether board.turn is in check and whether it has a legal move, into one
 * state.
 */
#include "chess/mover_state.h"

#include "chess/legal_moves.h"

EMoverState MoverState(const CBoard& board)
{
    const bool inCheck = board.IsInCheck(board.turn);
    if (HasLegalMove(board, board.turn))
        return inCheck ? EMoverState::kInCheck : EMoverState::kFree;
    return inCheck ? EMoverState::kCheckmated : EMoverState::kStalemated;
}

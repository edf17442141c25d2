/*
 * Plays a move on a board, setting the promotion field around it only when the move's kind
 * differs.
 */
#include "notation/play_move.h"

bool AnnouncesPromotion(const CBoard& board, const CUciMove& m)
{
    return m.promotion != -1 && m.promotion != PromotedKind(board.promotion);
}

void PlayUciMove(CBoard& board, CMoveClocks& clocks, const CUciMove& m)
{
    // Decided once, before the field it compares with changes.
    const bool announced = AnnouncesPromotion(board, m);
    if (announced)
        board.promotion = m.promotion;
    clocks.Count(board, m.move);
    board.ApplyMove(m.move);
    if (announced)
        board.promotion = KIND_QUEEN;
    PassTurn(board);
}

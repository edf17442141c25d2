/*
 * Decides promotion from the pawn's row before the move, not from its destination.
 */
#include "chess/promotion.h"

#include "chess/pieces.h"

int PromotedKind(int promotionValue)
{
    return promotionValue >= KIND_KNIGHT && promotionValue <= KIND_CASTLE ? promotionValue
                                                                          : KIND_QUEEN;
}

bool PromotesOnItsMove(const CBasePiece& piece)
{
    return piece.GetKind() == KIND_PAWN && piece.y == PawnPromotesFromRow(piece.colour);
}

bool IsPromotion(const CBoard& board, const CMove& m)
{
    // Ignored moves are ruled out first, so PieceOn is never asked for a square the code does not
    // name.
    return !IsIgnoredMove(m) && PromotesOnItsMove(PieceOn(board, m.from));
}

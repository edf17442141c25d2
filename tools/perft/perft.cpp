#include "tools/perft/perft.h"

#include "chess/pieces.h"

namespace {

bool IsPromotion(const CBasePiece& mover)
{
    return mover.GetKind() == KIND_PAWN && mover.y == PawnPromotesFromRow(mover.colour);
}

void Walk(const CBoard& board, int depth, PerftCount& count)
{
    for (int from = 0; from < 64; ++from) {
        const CBasePiece& mover = *board.squares[from % 8][from / 8];
        if (mover.colour != board.turn)
            continue;
        for (int to = 0; to < 64; ++to) {
            const CMove m(SquareCode(from % 8, from / 8), SquareCode(to % 8, to / 8));
            if (!mover.IsValidMove(m))
                continue;
            count.promotions += IsPromotion(mover);
            if (depth == 1) {
                ++count.leaves;
                continue;
            }
            CBoard child(board);
            child.ApplyMove(m);
            PassTurn(child);
            Walk(child, depth - 1, count);
        }
    }
}

}  // namespace

PerftCount Perft(const CBoard& board, int depth)
{
    PerftCount count;
    if (depth <= 0)
        count.leaves = 1;
    else
        Walk(board, depth, count);
    return count;
}

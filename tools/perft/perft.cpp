/*
 * Counts leaves and promotions by depth-first recursion, copying the board for each deeper move so
 * that nothing has to be undone.
 */
#include "tools/perft/perft.h"

#include "chess/legal_moves.h"
#include "chess/promotion.h"

namespace {

void Walk(const CBoard& board, int depth, PerftCount& count)
{
    ForEachLegalMove(board, board.turn, [&](const CMove& m) {
        count.promotions += IsPromotion(board, m);
        if (depth == 1) {
            ++count.leaves;
            return;
        }
        CBoard child(board);
        child.ApplyMove(m);
        PassTurn(child);
        Walk(child, depth - 1, count);
    });
}

}  // namespace

PerftCount Perft(const CBoard& board, int depth)
{
    PerftCount count;
    // Walk stops only at depth 1, so zero and negative depths must be answered here.
    if (depth <= 0)
        count.leaves = 1;
    else
        Walk(board, depth, count);
    return count;
}

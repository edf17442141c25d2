/*
 * Tells whether a side can move, ending ForEachLegalMove's walk at the first hit.
 */
#include "chess/legal_moves.h"

bool HasLegalMove(const CBoard& board, int colour)
{
    bool found = false;
    ForEachLegalMove(board, colour, [&found](const CMove&) {
        found = true;
        return false;
    });
    return found;
}

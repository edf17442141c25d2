/*
 * Looks for the first reason a position cannot go to the engine. One pass over the squares counts
 * kings and stops at a misplaced pawn; the king counts and then the check test follow, so a
 * position with several faults reports only the first found in that order.
 */
#include "programs/engine_peer/playable.h"

#include "chess/pieces.h"
#include "notation/notation.h"

std::string UnplayableReason(const CBoard& board)
{
    int kings[2] = {0, 0};
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            const int kind = piece.GetKind();
            const int side = piece.colour == COLOUR_WHITE ? 0 : 1;
            if (kind == KIND_KING)
                ++kings[side];
            if (kind == KIND_PAWN && (y == 0 || y == 7))
                return std::string("a ") + ColourName(side) + " pawn stands on " + SquareName(x, y)
                       + ", on the first or last row";
        }
    for (int side = 0; side < 2; ++side) {
        if (kings[side] == 0)
            return std::string(ColourName(side)) + " has no king";
        if (kings[side] > 1)
            return std::string(ColourName(side)) + " has " + std::to_string(kings[side]) + " kings";
    }
    const int waiting = OtherColour(board.turn);
    // By now each side has exactly one king, so the question has one clear subject.
    if (board.IsInCheck(waiting))
        return std::string(ColourName(waiting)) + " is in check although it is "
               + ColourName(board.turn) + "'s turn";
    return "";
}

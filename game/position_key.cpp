/*
 * Builds the texts by which positions are told apart. BuildFen's line is split into its six
 * fields, the en passant field is replaced by one decided from the pawns on the board, and the key
 * is that line without its counters.
 */
#include "game/position_key.h"

#include <sstream>

#include "chess/pieces.h"
#include "notation/notation.h"

namespace {

// A pawn of the side to move beside the square passed over can take there.
bool CanTakeEnPassant(const CBoard& board, unsigned char passed)
{
    // The taking pawn stands one row behind passed, as its own side advances, and one column to
    // either side: with White to move and e6 passed over, on d5 or f5.
    const int y = SquareY(passed) - PawnForward(board.turn);
    for (int dx = -1; dx <= 1; dx += 2) {
        const int x = SquareX(passed) + dx;
        if (!IsOnBoard(x, y))
            continue;
        const CBasePiece& piece = *board.squares[x][y];
        if (piece.GetKind() == KIND_PAWN && piece.colour == board.turn
            && piece.IsValidMove(CMove(SquareCode(x, y), passed)))
            return true;
    }
    return false;
}

}  // namespace

std::string PositionFen(const CBoard& board, const CMoveClocks& clocks, int passed)
{
    std::istringstream fields(BuildFen(board, clocks));
    std::string placement, side, castling, enPassant, halfMoves, moveNumber;
    fields >> placement >> side >> castling >> enPassant >> halfMoves >> moveNumber;
    // The sign is tested before the cast, which would turn -1 into 255.
    enPassant = passed >= 0 && CanTakeEnPassant(board, (unsigned char)passed)
                    ? SquareName(SquareX((unsigned char)passed), SquareY((unsigned char)passed))
                    : "-";
    return placement + " " + side + " " + castling + " " + enPassant + " " + halfMoves + " "
           + moveNumber;
}

std::string PositionKey(const CBoard& board, int passed)
{
    const std::string fen = PositionFen(board, CMoveClocks(), passed);
    // Drop the two counters: the last two fields.
    return fen.substr(0, fen.rfind(' ', fen.rfind(' ') - 1));
}

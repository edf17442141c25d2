/*
 * Answers questions about en passant without changing the board. Two of the functions take a move
 * not yet made, so its pawn must still stand on the square it leaves; the third reads a position
 * by way of its FEN text, which leaves the rule to BuildFen alone.
 */
#include "notation/en_passant.h"

#include <sstream>
#include <string>

#include "chess/pieces.h"
#include "notation/notation.h"

int PassedSquare(const CBoard& board, const CMove& move)
{
    if (IsIgnoredMove(move))
        return -1;
    const CBasePiece& piece = PieceOn(board, move.from);
    const Step d = StepOf(move);
    const int forward = PawnForward(piece.colour);
    // For white's e2-e4 the step is 0 across and 2 up from row 1, so the square returned is on row
    // 2: e3.
    if (piece.GetKind() != KIND_PAWN || d.dx != 0 || d.dy != 2 * forward
        || SquareY(move.from) != PawnStartRow(piece.colour))
        return -1;
    return SquareCode(SquareX(move.from), SquareY(move.from) + forward);
}

int PassedSquareShown(const CBoard& board, const CMoveClocks& clocks)
{
    std::istringstream fields(BuildFen(board, clocks));
    std::string placement, side, castling, enPassant;
    // The en passant square is the fourth field; the first three are read only to get past them.
    fields >> placement >> side >> castling >> enPassant;
    unsigned char passed = 0;
    return enPassant != "-" && ParseSquare(enPassant.c_str(), passed) ? passed : -1;
}

bool IsEnPassantShape(const CBoard& board, const CMove& move)
{
    if (IsIgnoredMove(move))
        return false;
    const CBasePiece& piece = PieceOn(board, move.from);
    const Step d = StepOf(move);
    return piece.GetKind() == KIND_PAWN && (d.dx == 1 || d.dx == -1)
           && d.dy == PawnForward(piece.colour) && IsEmptySquare(PieceOn(board, move.to));
}

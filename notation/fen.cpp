#include "notation/fen.h"

#include <cctype>

#include "chess/pieces.h"
#include "notation/notation.h"

namespace {

const CBasePiece& At(const CBoard& board, int x, int y) { return *board.squares[x][y]; }

// Upper case for white, lower case for black.
char FenLetter(const CBasePiece& piece)
{
    const char letter = KindLetter(piece.GetKind());
    return piece.colour == COLOUR_WHITE ? (char)std::toupper(letter) : letter;
}

std::string Placement(const CBoard& board)
{
    std::string text;
    for (int y = 7; y >= 0; --y) {
        int empties = 0;
        for (int x = 0; x < 8; ++x) {
            const CBasePiece& piece = At(board, x, y);
            if (IsEmptySquare(piece)) {
                ++empties;
                continue;
            }
            if (empties > 0)
                text += (char)('0' + empties);
            empties = 0;
            text += FenLetter(piece);
        }
        if (empties > 0)
            text += (char)('0' + empties);
        if (y > 0)
            text += '/';
    }
    return text;
}

bool UnmovedKing(const CBoard& board, int colour)
{
    const CBasePiece& piece = At(board, 4, HomeRow(colour));
    return piece.GetKind() == KIND_KING && piece.colour == colour
           && !static_cast<const CKing&>(piece).moved;
}

bool UnmovedCastle(const CBoard& board, int colour, int x)
{
    const CBasePiece& piece = At(board, x, HomeRow(colour));
    return piece.GetKind() == KIND_CASTLE && piece.colour == colour
           && !static_cast<const CCastle&>(piece).moved;
}

std::string CastlingRights(const CBoard& board)
{
    std::string rights;
    const struct {
        int colour;
        char shortRight;
        char longRight;
    } sides[] = {{COLOUR_WHITE, 'K', 'Q'}, {COLOUR_BLACK, 'k', 'q'}};
    for (const auto& side : sides) {
        if (!UnmovedKing(board, side.colour))
            continue;
        if (UnmovedCastle(board, side.colour, 7))
            rights += side.shortRight;
        if (UnmovedCastle(board, side.colour, 0))
            rights += side.longRight;
    }
    return rights.empty() ? "-" : rights;
}

std::string EnPassant(const CBoard& board)
{
    // The pawn of the side not to move that has just stepped from its
    // starting row two rows on, over an empty square to an empty row behind.
    const int mover = OtherColour(board.turn);
    const int start = PawnStartRow(mover);
    const int passed = start + PawnForward(mover);
    const int landing = passed + PawnForward(mover);
    for (int x = 0; x < 8; ++x) {
        const CBasePiece& piece = At(board, x, landing);
        if (piece.GetKind() == KIND_PAWN && piece.colour == mover
            && static_cast<const CPawn&>(piece).doubleStep && IsEmptySquare(At(board, x, passed))
            && IsEmptySquare(At(board, x, start)))
            return SquareName(x, passed);
    }
    return "-";
}

}  // namespace

void CMoveClocks::Count(const CBoard& board, const CMove& m)
{
    bool resets = false;
    if (!IsIgnoredMove(m)) {
        const CBasePiece& mover = At(board, SquareX(m.from), SquareY(m.from));
        const CBasePiece& target = At(board, SquareX(m.to), SquareY(m.to));
        resets = mover.GetKind() == KIND_PAWN || !IsEmptySquare(target);
    }
    halfMoves = resets ? 0 : halfMoves + 1;
    if (board.turn != COLOUR_WHITE)
        ++moveNumber;
}

std::string BuildFen(const CBoard& board, const CMoveClocks& clocks)
{
    return Placement(board) + (board.turn == COLOUR_WHITE ? " w " : " b ") + CastlingRights(board)
           + " " + EnPassant(board) + " " + std::to_string(clocks.halfMoves) + " "
           + std::to_string(clocks.moveNumber);
}

/*
 * Writes a position as the six fields of a FEN record. BuildFen joins fields that separate helpers
 * derive from the board without changing it; castling and en passant rest on the moved and
 * doubleStep flags the pieces carry. The two counters live in CMoveClocks, and Count has to run
 * before the move is applied and the turn passes, because it reads the piece on its starting
 * square, whatever stands on the destination, and board.turn.
 */
#include "notation/fen.h"

#include "chess/piece_letters.h"
#include "chess/pieces.h"
#include "notation/notation.h"

namespace {

const CBasePiece& At(const CBoard& board, int x, int y) { return *board.squares[x][y]; }

char FenLetter(const CBasePiece& piece) { return PieceLetter(piece.GetKind(), piece.colour); }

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
            // A run of empty squares is written when a piece or the end of the row closes it: a
            // lone white king on x = 4 gives "4K3". A run is 8 at most, so one digit holds it.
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
    // The kind is tested before the cast, so moved is read only from a real king.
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
    // Each side's rights in its own letters: the king's for the short
    // castling, the queen's for the long one.
    std::string rights;
    for (int colour : {COLOUR_WHITE, COLOUR_BLACK}) {
        if (!UnmovedKing(board, colour))
            continue;
        if (UnmovedCastle(board, colour, 7))
            rights += PieceLetter(KIND_KING, colour);
        if (UnmovedCastle(board, colour, 0))
            rights += PieceLetter(KIND_QUEEN, colour);
    }
    return rights.empty() ? "-" : rights;
}

std::string EnPassant(const CBoard& board)
{
    // The pawn of the side not to move that has just stepped from its
    // starting row two rows on, over an empty square to an empty row behind.
    const int mover = OtherColour(board.turn);
    // After e2e4 the mover is white: start is row 1, passed row 2 and landing row 3, and the field
    // becomes "e3".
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
    // An ignored move has no squares looked up and resets nothing, yet it still counts as a
    // half-move. A capture en passant lands on an empty square but resets as a pawn move.
    if (!IsIgnoredMove(m)) {
        resets =
            PieceOn(board, m.from).GetKind() == KIND_PAWN || !IsEmptySquare(PieceOn(board, m.to));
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

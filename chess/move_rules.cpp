// Legality of a proposed move for each piece: the piece's own way of moving,
// the destination, and the king's safety tried out on a copy of the board.
#include "chess/pieces.h"

#include <cassert>
#include <cstdlib>

#include "chess/piece_letters.h"

namespace {

// The move starts on the piece's square and ends on a square of the board
// (a code naming no square is refused rather than read past the array).
bool MovesThisPiece(const CBasePiece& piece, const CMove& m)
{
    assert(piece.board);
    return IsOnBoard(m.to) && StartsOn(m, piece);
}

const CBasePiece& At(const CBoard& board, int x, int y) { return *board.squares[x][y]; }

const CBasePiece& Destination(const CBasePiece& piece, const CMove& m)
{
    return PieceOn(*piece.board, m.to);
}

bool DestinationNotOwn(const CBasePiece& piece, const CMove& m)
{
    return Destination(piece, m).colour != piece.colour;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// Every square strictly between from and to holds an empty square.
bool PathClear(const CBasePiece& piece, const CMove& m)
{
    const Step d = StepOf(m);
    const int sx = Sign(d.dx), sy = Sign(d.dy);
    int x = SquareX(m.from) + sx, y = SquareY(m.from) + sy;
    const int toX = SquareX(m.to), toY = SquareY(m.to);
    while (x != toX || y != toY) {
        if (!IsEmptySquare(At(*piece.board, x, y)))
            return false;
        x += sx;
        y += sy;
    }
    return true;
}

bool Diagonal(const Step& d) { return d.dx != 0 && std::abs(d.dx) == std::abs(d.dy); }
bool Straight(const Step& d) { return (d.dx == 0) != (d.dy == 0); }

// Carries the move out on a copy and asks whether the mover's king is safe.
bool LeavesKingSafe(const CBasePiece& piece, const CMove& m)
{
    CBoard trial(*piece.board);
    trial.ApplyMove(m);
    return !trial.IsInCheck(piece.colour);
}

bool SlidingMove(const CBasePiece& piece, const CMove& m, bool shapeFits)
{
    return shapeFits && PathClear(piece, m) && DestinationNotOwn(piece, m)
           && LeavesKingSafe(piece, m);
}

// Castling towards the corner cornerX: the castle is there and unmoved,
// the squares between are empty, and the king is not attacked on the square
// it crosses nor on the one it reaches (tried as two single steps on a copy).
bool CanCastle(const CKing& king, int cornerX)
{
    const CBoard& board = *king.board;
    const int y = king.y;
    const CBasePiece& corner = At(board, cornerX, y);
    if (corner.GetKind() != KIND_CASTLE || corner.colour != king.colour
        || static_cast<const CCastle&>(corner).moved)
        return false;
    const int step = cornerX > 4 ? 1 : -1;
    for (int x = 4 + step; x != cornerX; x += step)
        if (!IsEmptySquare(At(board, x, y)))
            return false;
    CBoard trial(board);
    trial.ApplyMove(CMove(SquareCode(4, y), SquareCode(4 + step, y)));
    if (trial.IsInCheck(king.colour))
        return false;
    trial.ApplyMove(CMove(SquareCode(4 + step, y), SquareCode(4 + 2 * step, y)));
    return !trial.IsInCheck(king.colour);
}

// The pawn's own test, for a move of one of its shapes, and the self-check
// test. Out of line, so that the quick refusals stay cheap.
__attribute__((noinline)) bool PawnMoveIsLegal(const CPawn& pawn, const CMove& m, const Step& d)
{
    const CBoard& board = *pawn.board;
    const int forward = PawnForward(pawn.colour);
    const int toX = SquareX(m.to);
    const CBasePiece& target = Destination(pawn, m);
    bool fits = false;
    if (d.dx == 0 && d.dy == forward)
        fits = IsEmptySquare(target);
    else if (d.dx == 0 && d.dy == 2 * forward)
        fits = IsEmptySquare(target) && IsEmptySquare(At(board, toX, pawn.y + forward))
               && pawn.y == PawnStartRow(pawn.colour);
    else if ((d.dx == 1 || d.dx == -1) && d.dy == forward) {
        const int enemy = OtherColour(pawn.colour);
        const CBasePiece& beside = At(board, toX, pawn.y);
        // Only a pawn of the other side answers its pawn letter.
        const bool passedBy = beside.GetSymbol() == PieceLetter(KIND_PAWN, enemy)
                              && static_cast<const CPawn&>(beside).doubleStep;
        fits = target.colour == enemy || (IsEmptySquare(target) && passedBy);
    }
    return fits && LeavesKingSafe(pawn, m);
}

}  // namespace

bool CEmpty::IsValidMove(const CMove&) const { return false; }

bool CKnight::IsValidMove(const CMove& m) const
{
    if (!MovesThisPiece(*this, m))
        return false;
    const Step d = StepOf(m);
    const int ax = std::abs(d.dx), ay = std::abs(d.dy);
    return ((ax == 1 && ay == 2) || (ax == 2 && ay == 1)) && DestinationNotOwn(*this, m)
           && LeavesKingSafe(*this, m);
}

bool CBishop::IsValidMove(const CMove& m) const
{
    return MovesThisPiece(*this, m) && SlidingMove(*this, m, Diagonal(StepOf(m)));
}

bool CCastle::IsValidMove(const CMove& m) const
{
    return MovesThisPiece(*this, m) && SlidingMove(*this, m, Straight(StepOf(m)));
}

bool CQueen::IsValidMove(const CMove& m) const
{
    if (!MovesThisPiece(*this, m))
        return false;
    const Step d = StepOf(m);
    return SlidingMove(*this, m, Diagonal(d) || Straight(d));
}

bool CPawn::IsValidMove(const CMove& m) const
{
    if (!MovesThisPiece(*this, m))
        return false;
    const int forward = PawnForward(colour);
    const Step d = StepOf(m);
    // Asked about every square, a pawn refuses most at once: it goes one or
    // two rows forward and at most one column aside.
    if ((d.dy != forward && d.dy != 2 * forward) || d.dx < -1 || d.dx > 1)
        return false;
    return PawnMoveIsLegal(*this, m, d);
}

bool CKing::IsValidMove(const CMove& m) const
{
    if (!MovesThisPiece(*this, m))
        return false;
    const int home = HomeRow(colour);
    const int toX = SquareX(m.to);
    // An unmoved king always stands on (4, home); the check keeps a position
    // built by hand from castling with the wrong pieces.
    const bool mayCastle = !moved && x == 4 && y == home && SquareY(m.to) == home;
    if (mayCastle && (toX == 6 || toX == 2) && !board->IsInCheck(colour))
        return CanCastle(*this, toX == 6 ? 7 : 0);
    const Step d = StepOf(m);
    return std::abs(d.dx) <= 1 && std::abs(d.dy) <= 1 && DestinationNotOwn(*this, m)
           && LeavesKingSafe(*this, m);
}

// Attack tests: which pieces reach the king of a colour, and IsInCheck.
#include "chess/board.h"

#include "chess/piece_letters.h"
#include "chess/pieces.h"
#include "chess/square_walk.h"

namespace {

const Step STRAIGHT[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const Step DIAGONAL[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
const Step KNIGHT_JUMPS[8] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                              {-2, -1}, {-1, -2}, {-2, 1}, {-1, 2}};
const Step NEIGHBOURS[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// Pieces never threaten their own side's king, and no king has colour 2.
bool CannotThreaten(const CBasePiece& piece, int c)
{
    return c == COLOUR_NONE || c == piece.colour;
}

// Whether a piece that a scan meets is the king of side c, which it tells
// by its letter. Only a piece of that side can be: empty squares and the
// pieces of the other side, most of what a scan meets, are passed over
// without a virtual call.
bool IsKingOf(const CBasePiece& met, int c)
{
    return !IsEmptySquare(met) && (met.colour == COLOUR_WHITE) == (c == COLOUR_WHITE)
           && met.GetSymbol() == PieceLetter(KIND_KING, c);
}

// Slides from the piece along each step until the first non-empty square.
bool SlideHits(const CBasePiece& piece, const Step* steps, int count, int c)
{
    const CBoard& board = *piece.board;
    for (int i = 0; i < count; ++i) {
        int x = piece.x + steps[i].dx;
        int y = piece.y + steps[i].dy;
        while (IsOnBoard(x, y)) {
            const CBasePiece* met = board.squares[x][y];
            if (!IsEmptySquare(*met)) {
                if (IsKingOf(*met, c))
                    return true;
                break;
            }
            x += steps[i].dx;
            y += steps[i].dy;
        }
    }
    return false;
}

// Looks at the squares one step away from the piece.
bool JumpHits(const CBasePiece& piece, const Step* steps, int count, int c)
{
    for (int i = 0; i < count; ++i) {
        const int x = piece.x + steps[i].dx;
        const int y = piece.y + steps[i].dy;
        if (!IsOnBoard(x, y))
            continue;
        if (IsKingOf(*piece.board->squares[x][y], c))
            return true;
    }
    return false;
}

}  // namespace

bool CEmpty::ThreatensKing(int) const { return false; }

bool CCastle::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && SlideHits(*this, STRAIGHT, 4, c);
}

bool CBishop::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && SlideHits(*this, DIAGONAL, 4, c);
}

bool CQueen::ThreatensKing(int c) const
{
    if (CannotThreaten(*this, c))
        return false;
    return SlideHits(*this, STRAIGHT, 4, c) || SlideHits(*this, DIAGONAL, 4, c);
}

bool CKnight::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && JumpHits(*this, KNIGHT_JUMPS, 8, c);
}

bool CKing::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && JumpHits(*this, NEIGHBOURS, 8, c);
}

bool CPawn::ThreatensKing(int c) const
{
    if (CannotThreaten(*this, c))
        return false;
    const int forward = PawnForward(colour);
    const Step captures[2] = {{-1, forward}, {1, forward}};
    return JumpHits(*this, captures, 2, c);
}

bool CBoard::IsInCheck(int colour) const
{
    // Every piece answers false for its own colour's king, and empty squares
    // (colour 2) always do: only the other side's pieces need asking.
    if (colour == COLOUR_NONE)
        return false;
    return AnySquare([&](int x, int y) {
        const CBasePiece& piece = *squares[x][y];
        return piece.colour != colour && piece.colour != COLOUR_NONE && piece.ThreatensKing(colour);
    });
}

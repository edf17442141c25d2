// Attack tests: which pieces reach the king of a colour, and IsInCheck.
#include "chess/board.h"

#include "chess/pieces.h"
#include "chess/square_walk.h"

namespace {

const Step kStraight[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const Step kDiagonal[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
const Step kKnightJumps[8] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                              {-2, -1}, {-1, -2}, {-2, 1}, {-1, 2}};
const Step kNeighbours[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

char KingLetter(int c) { return c == COLOUR_WHITE ? 'K' : 'k'; }

// Pieces never threaten their own side's king, and no king has colour 2.
bool CannotThreaten(const CBasePiece& piece, int c)
{
    return c == COLOUR_NONE || c == piece.colour;
}

// Whether a piece that a scan meets answers the target letter. Only a king
// answers a king's letter, and only that of its own side: empty squares and
// the pieces of the other side, most of what a scan meets, are passed over
// without a virtual call.
bool AnswersLetter(const CBasePiece& met, char target)
{
    return !IsEmptySquare(met) && (met.colour == COLOUR_WHITE) == (target == 'K')
           && met.GetSymbol() == target;
}

// Slides from the piece along each step until the first non-empty square.
bool SlideHits(const CBasePiece& piece, const Step* steps, int count, char target)
{
    const CBoard& board = *piece.board;
    for (int i = 0; i < count; ++i) {
        int x = piece.x + steps[i].dx;
        int y = piece.y + steps[i].dy;
        while (IsOnBoard(x, y)) {
            const CBasePiece* met = board.squares[x][y];
            if (!IsEmptySquare(*met)) {
                if (AnswersLetter(*met, target))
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
bool JumpHits(const CBasePiece& piece, const Step* steps, int count, char target)
{
    for (int i = 0; i < count; ++i) {
        const int x = piece.x + steps[i].dx;
        const int y = piece.y + steps[i].dy;
        if (!IsOnBoard(x, y))
            continue;
        if (AnswersLetter(*piece.board->squares[x][y], target))
            return true;
    }
    return false;
}

}  // namespace

bool CEmpty::ThreatensKing(int) const { return false; }

bool CCastle::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && SlideHits(*this, kStraight, 4, KingLetter(c));
}

bool CBishop::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && SlideHits(*this, kDiagonal, 4, KingLetter(c));
}

bool CQueen::ThreatensKing(int c) const
{
    if (CannotThreaten(*this, c))
        return false;
    const char target = KingLetter(c);
    return SlideHits(*this, kStraight, 4, target) || SlideHits(*this, kDiagonal, 4, target);
}

bool CKnight::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && JumpHits(*this, kKnightJumps, 8, KingLetter(c));
}

bool CKing::ThreatensKing(int c) const
{
    return !CannotThreaten(*this, c) && JumpHits(*this, kNeighbours, 8, KingLetter(c));
}

bool CPawn::ThreatensKing(int c) const
{
    if (CannotThreaten(*this, c))
        return false;
    const int forward = PawnForward(colour);
    const Step captures[2] = {{-1, forward}, {1, forward}};
    return JumpHits(*this, captures, 2, KingLetter(c));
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

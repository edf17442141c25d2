#include "game/flag_fall.h"

#include <cassert>
#include <cctype>

#include "chess/pieces.h"
#include "game/endings.h"
#include "notation/notation.h"

namespace {

bool HasMoreThanItsKing(const CBoard& board, int colour)
{
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            if (piece.colour == colour && piece.GetKind() != KIND_KING
                && piece.GetKind() != KIND_EMPTY)
                return true;
        }
    }
    return false;
}

// "White" for "white".
std::string Capitalized(const char* name)
{
    std::string text = name;
    if (!text.empty())
        text[0] = (char)std::toupper((unsigned char)text[0]);
    return text;
}

}  // namespace

// A side could mate unless it has its king alone, or the position is dead by
// lack of material as the scoresheet judges it (IsInsufficientMaterial).
// The flagged side's own men count: a mate needs every flight square of the
// mated king taken, and its own men may stand on them. So:
// - A lone king never gives check: it cannot mate, whatever the other side
//   has.
// - A king and one knight, or one bishop, cannot mate a lone king, but can
//   mate a king that its own men hem in: black Ka8 and Pa7 against white
//   Kc7 and Nb6; black Ka8 and any man on b8 against white Kb6 and Nc7;
//   black Kh1 and Ph2 (or a man on g1) against white Kf2 (Kg3) and a bishop
//   checking on the long diagonal. So K+N against K+P, K+N or K+B, and K+B
//   against K+N or K+P are lost on time.
// - Bishops that all stand on squares of one colour attack squares of that
//   colour only: the king they check stands on one, and its flight squares
//   of the other colour must be taken by the mating king, which cannot take
//   them all, or by the mated side's own men. Its bishops of the same colour
//   cannot stand there: with every bishop of both sides on one colour and
//   nothing else the position is dead, and a flag fall a draw. A bishop of
//   the flagged side on the other colour, a knight or a pawn can stand
//   there: a loss on time again (as K+B against K+B on opposite colours).
// - Two knights, a bishop and a knight, bishops on both colours, and any
//   pawn, castle or queen can mate.
// A pawn chain that locks every man in place is not judged, as the
// scoresheet does not judge it either: such a flag fall is a loss.
bool CouldCheckmate(const CBoard& board, int colour)
{
    return HasMoreThanItsKing(board, colour) && !IsInsufficientMaterial(board);
}

CFlagFall JudgeFlagFall(const CBoard& board, int flagged)
{
    CFlagFall fall;
    fall.flagged = flagged;
    fall.drawn = !CouldCheckmate(board, OtherColour(flagged));
    return fall;
}

std::string FlagFallText(const CFlagFall& fall)
{
    const std::string flagged = Capitalized(ColourName(fall.flagged));
    const char* other = ColourName(OtherColour(fall.flagged));
    if (fall.drawn)
        return flagged + "'s time is up, but " + other + " cannot checkmate: the game is drawn.";
    return flagged + "'s time is up: " + other + " wins.";
}

CEnding FlagFallEnding(const CFlagFall& fall)
{
    CEnding ending;
    ending.kind = fall.drawn ? EEnding::kFlagFallDrawn : EEnding::kFlagFall;
    ending.colour = fall.flagged;
    return ending;
}

CFlagFall FlagFallOf(const CEnding& ending)
{
    assert(ending.kind == EEnding::kFlagFall || ending.kind == EEnding::kFlagFallDrawn);
    CFlagFall fall;
    fall.flagged = ending.colour;
    fall.drawn = ending.kind == EEnding::kFlagFallDrawn;
    return fall;
}

const char* FlagFallResult(const CFlagFall& fall)
{
    if (fall.drawn)
        return "1/2-1/2";
    return fall.flagged == COLOUR_WHITE ? "0-1" : "1-0";
}

/*
 * Turns an ending into its announcement and its result, sorts endings by what they mean for the
 * game, and judges a board or a half-move count for some of them. The board tests walk the squares
 * and stop early only when the answer is settled. FindNoLongerChess packs the reason found by
 * NoLongerChessReason into a CEnding. Both flag fall kinds are turned back into a CFlagFall, whose
 * own functions give their text and result.
 */
#include "game/endings.h"

#include "chess/pieces.h"
#include "game/flag_fall.h"
#include "notation/notation.h"

std::string EndingText(const CEnding& ending)
{
    switch (ending.kind) {
    case EEnding::kCheckmate:
        return std::string("Checkmate: ") + ColourName(ending.colour) + " wins.";
    case EEnding::kStalemate:
        return std::string("Stalemate: ") + ColourName(ending.colour)
               + " has no move; the game is drawn.";
    case EEnding::kInsufficientMaterial:
        return "Draw: insufficient material.";
    case EEnding::kSeventyFiveMoves:
        return "Draw: seventy-five moves without a capture or a pawn move.";
    case EEnding::kFivefoldRepetition:
        return "Draw: fivefold repetition.";
    case EEnding::kFiftyMoveClaim:
        return "Fifty-move rule: a draw may be claimed.";
    case EEnding::kThreefoldClaim:
        return "Threefold repetition: a draw may be claimed.";
    case EEnding::kNoLongerChess:
        return "No longer chess: " + ending.detail + ".";
    case EEnding::kSheetFull:
        return "Scoresheet full: " + ending.detail + "; the moves after them are not judged.";
    // FlagFallOf asserts that the kind is one of these two, so no other kind may share this
    // branch.
    case EEnding::kFlagFall:
    case EEnding::kFlagFallDrawn:
        return FlagFallText(FlagFallOf(ending));
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return "";
}

bool StopsJudging(const CEnding& ending)
{
    return ending.kind == EEnding::kNoLongerChess || ending.kind == EEnding::kSheetFull;
}

bool IsAutomaticDraw(const CEnding& ending)
{
    return ending.kind == EEnding::kFivefoldRepetition || ending.kind == EEnding::kSeventyFiveMoves;
}

bool EndsTheGame(const CEnding& ending)
{
    // Checkmate, stalemate and insufficient material give false here although EndingResult has a
    // result for them.
    return IsAutomaticDraw(ending) || ending.kind == EEnding::kFlagFall
           || ending.kind == EEnding::kFlagFallDrawn;
}

const char* EndingResult(const CEnding& ending)
{
    switch (ending.kind) {
    case EEnding::kCheckmate:
        // The colour is the winner here but the flagged side in a flag fall, so white gives "1-0"
        // here and "0-1" for kFlagFall.
        return ending.colour == COLOUR_WHITE ? "1-0" : "0-1";
    case EEnding::kStalemate:
    case EEnding::kInsufficientMaterial:
    case EEnding::kSeventyFiveMoves:
    case EEnding::kFivefoldRepetition:
        return "1/2-1/2";
    case EEnding::kFlagFall:
    case EEnding::kFlagFallDrawn:
        return FlagFallResult(FlagFallOf(ending));
    // Claims, kNoLongerChess and kSheetFull come here; a caller must test for null before making a
    // string of the result.
    default:
        return nullptr;
    }
}

bool IsSeventyFiveMoves(int halfMoves) { return halfMoves >= 150; }

// True from 100 to 149; at 150 the automatic draw takes over, so the two are never true together.
bool IsFiftyMoveClaim(int halfMoves) { return halfMoves >= 100 && !IsSeventyFiveMoves(halfMoves); }

bool IsInsufficientMaterial(const CBoard& board)
{
    int knights = 0, bishops = 0;
    bool bishopSquareColour[2] = {false, false};  // bishops on dark, light squares
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            switch (piece.GetKind()) {
            case KIND_KING:
            case KIND_EMPTY:
                break;
            case KIND_KNIGHT:
                ++knights;
                break;
            case KIND_BISHOP:
                ++bishops;
                // Neighbouring squares differ in parity: x 2, y 0 gives 0 and x 3, y 0 gives 1.
                // Only the colours in use are kept, not whose bishops they are.
                bishopSquareColour[(x + y) % 2] = true;
                break;
            default:  // a pawn, a castle or a queen can always help to mate
                return false;
            }
        }
    }
    // King and knight against king; otherwise no knight, and every bishop
    // (of either side) on squares of one colour.
    if (knights == 1 && bishops == 0)
        return true;
    // Bare kings pass too, with both flags false. Two knights, or a knight and a bishop, fail on
    // the knight count.
    return knights == 0 && !(bishopSquareColour[0] && bishopSquareColour[1]);
}

std::string NoLongerChessReason(const CBoard& board, int* side)
{
    int kings[2] = {0, 0};
    int edgePawn[2] = {-1, -1};  // by colour: the square code of a pawn on an edge row
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            // Whatever is not white counts as black, so that colour can index the arrays; the kind
            // tests below keep empty squares out of the counts.
            const int colour = piece.colour == COLOUR_WHITE ? COLOUR_WHITE : COLOUR_BLACK;
            if (piece.GetKind() == KIND_KING)
                ++kings[colour];
            else if (piece.GetKind() == KIND_PAWN && (y == 0 || y == 7) && edgePawn[colour] < 0)
                edgePawn[colour] = SquareCode(x, y);
        }
    }
    // The first fault found is named: the kings, the pawns, then the check.
    std::string reason;
    int fault = COLOUR_NONE;
    // Later calls change nothing once a reason is set, so the order of the loops decides what is
    // named, white before black: with no white king and two black ones, the reason is "white has
    // no king".
    const auto blame = [&](int colour, const std::string& why) {
        if (reason.empty()) {
            reason = why;
            fault = colour;
        }
    };
    for (const int colour : {COLOUR_WHITE, COLOUR_BLACK}) {
        const std::string name = ColourName(colour);
        if (kings[colour] == 0)
            blame(colour, name + " has no king");
        else if (kings[colour] > 1)
            blame(colour, name + " has " + std::to_string(kings[colour]) + " kings");
    }
    for (const int colour : {COLOUR_WHITE, COLOUR_BLACK}) {
        const int square = edgePawn[colour];
        if (square >= 0)
            blame(colour,
                  std::string("a ") + ColourName(colour) + " pawn stands on "
                      + SquareName(SquareX((unsigned char)square), SquareY((unsigned char)square))
                      + ", on the first or last row");
    }
    const int waiting = OtherColour(board.turn);
    // The empty reason is tested first, so IsInCheck is asked only when each side has exactly one
    // king.
    if (reason.empty() && board.IsInCheck(waiting))
        blame(waiting, std::string(ColourName(waiting)) + " is in check although it is "
                           + ColourName(board.turn) + "'s turn");
    // Written without a fault too, and is then COLOUR_NONE.
    if (side)
        *side = fault;
    return reason;
}

bool FindNoLongerChess(const CBoard& board, CEnding& out)
{
    int side = COLOUR_NONE;
    const std::string reason = NoLongerChessReason(board, &side);
    // The caller's out is left untouched when there is no fault.
    if (reason.empty())
        return false;
    out.kind = EEnding::kNoLongerChess;
    out.colour = side;
    out.detail = reason;
    return true;
}

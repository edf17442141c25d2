/*
 * Judges whether a position ends the game and words the outcome. MoverState works from check and
 * legal moves, IsInsufficientMaterial and FindNoLongerChess scan the squares for material and
 * impossible positions, and EndingText, StopsJudging and EndingResult turn a CEnding into a
 * sentence, a stop flag and a score.
 */
#include "notation/endings.h"

#include "chess/legal_moves.h"
#include "chess/pieces.h"
#include "notation/notation.h"

// Being in check and having a legal move are separate questions, which gives four states: without
// a move it is checkmate when in check and stalemate when not.
EMoverState MoverState(const CBoard& board)
{
    const bool inCheck = board.IsInCheck(board.turn);
    if (HasLegalMove(board, board.turn))
        return inCheck ? EMoverState::kInCheck : EMoverState::kFree;
    return inCheck ? EMoverState::kCheckmated : EMoverState::kStalemated;
}

// What colour means depends on the kind: the winner for checkmate, the side unable to move for
// stalemate. The detail is used only for kNoLongerChess and kSheetFull; a kind not listed gives an
// empty string.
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
    }
    return "";
}

bool StopsJudging(const CEnding& ending)
{
    return ending.kind == EEnding::kNoLongerChess || ending.kind == EEnding::kSheetFull;
}

const char* EndingResult(const CEnding& ending)
{
    switch (ending.kind) {
    case EEnding::kCheckmate:
        return ending.colour == COLOUR_WHITE ? "1-0" : "0-1";
    case EEnding::kStalemate:
    case EEnding::kInsufficientMaterial:
    case EEnding::kSeventyFiveMoves:
    case EEnding::kFivefoldRepetition:
        return "1/2-1/2";
    // The two claims land here, since a draw that may be claimed has not ended the game, and so do
    // the kinds that stop judging; the caller must expect null.
    default:
        return nullptr;
    }
}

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
                // Bishops on (2,0) and (5,7) have sums 2 and 12, both even, so they share index 0;
                // one on (5,0) has sum 5 and marks index 1.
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
    // Bare kings pass too, with no knight and neither flag set. Two knights, or a knight beside a
    // bishop, give false.
    return knights == 0 && !(bishopSquareColour[0] && bishopSquareColour[1]);
}

// Looks at White before Black and, for each side, at the king count before the pawns, reporting
// only the first finding; out is left unchanged when the result is false.
bool FindNoLongerChess(const CBoard& board, CEnding& out)
{
    int kings[2] = {0, 0};
    bool edgePawn[2] = {false, false};
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            const int side = piece.colour == COLOUR_WHITE ? 0 : 1;
            if (piece.GetKind() == KIND_KING)
                ++kings[side];
            else if (piece.GetKind() == KIND_PAWN && (y == 0 || y == 7))
                edgePawn[side] = true;
        }
    }
    for (int side = 0; side < 2; ++side) {
        const int colour = side == 0 ? COLOUR_WHITE : COLOUR_BLACK;
        std::string detail;
        if (kings[side] == 0)
            detail = std::string(ColourName(colour)) + " has no king";
        else if (kings[side] > 1)
            detail = std::string(ColourName(colour)) + " has more than one king";
        else if (edgePawn[side])
            detail =
                std::string("a ") + ColourName(colour) + " pawn stands on the first or last row";
        if (!detail.empty()) {
            out.kind = EEnding::kNoLongerChess;
            out.colour = colour;
            out.detail = detail;
            return true;
        }
    }
    return false;
}

/*
 * Builds the algebraic text of a move from the board as it stood before the move, plus the
 * opponent's state after it. The earlier position is needed because the mover, the captured piece
 * and the rival pieces are all looked up on it. SanText picks one of three forms, for castling,
 * pawns and other pieces, and appends the check mark to each.
 */
#include "notation/san.h"

#include <cctype>
#include <cstdlib>

#include "chess/legal_moves.h"
#include "chess/pieces.h"
#include "chess/promotion.h"
#include "notation/notation.h"
#include "notation/uci_move.h"

namespace {

char PieceLetter(int kind) { return (char)std::toupper(KindLetter(kind)); }

char FileLetter(unsigned char code) { return SquareName(SquareX(code), 0)[0]; }
char RankDigit(unsigned char code) { return SquareName(0, SquareY(code))[1]; }

// The file, the rank or both of m's square, when another piece of the
// mover's kind and colour could go to m's destination too.
std::string Disambiguation(const CBoard& board, const CMove& m, const CBasePiece& mover)
{
    bool rival = false, sameFile = false, sameRank = false;
    // Rivals are sought among the legal moves, so a piece of the same kind without a legal move to
    // that square adds no letter.
    ForEachLegalMove(board, mover.colour, [&](const CMove& other) {
        if (other.to != m.to || other.from == m.from
            || PieceOn(board, other.from).GetKind() != mover.GetKind())
            return;
        rival = true;
        sameFile = sameFile || SquareX(other.from) == SquareX(m.from);
        sameRank = sameRank || SquareY(other.from) == SquareY(m.from);
    });
    if (!rival)
        return "";
    // The file is preferred, then the rank, then both. Knights on b1 and f3 give "Nbd2"; castles
    // on a1 and a5 give "R1a3"; a queen on h4 with others on e4 and h1 gives "Qh4e1".
    if (!sameFile)
        return std::string(1, FileLetter(m.from));
    if (!sameRank)
        return std::string(1, RankDigit(m.from));
    return std::string(1, FileLetter(m.from)) + RankDigit(m.from);
}

const char* CheckMark(EMoverState after)
{
    switch (after) {
    case EMoverState::kInCheck:
        return "+";
    case EMoverState::kCheckmated:
        return "#";
    default:
        return "";
    }
}

}  // namespace

std::string SanText(const CBoard& board, const CMove& m, EMoverState after)
{
    const CBasePiece& mover = PieceOn(board, m.from);
    assert(mover.colour == board.turn && mover.IsValidMove(m));
    const Step step = StepOf(m);
    const std::string destination = SquareName(SquareX(m.to), SquareY(m.to));
    std::string text;
    // Other king moves change the file by one at most, so two files mean castling, and a step
    // towards x = 7 is the short one.
    if (mover.GetKind() == KIND_KING && std::abs(step.dx) == 2) {
        text = step.dx > 0 ? "O-O" : "O-O-O";
    } else if (mover.GetKind() == KIND_PAWN) {
        // A pawn that changes file takes, en passant onto an empty square too.
        if (step.dx != 0)
            text = std::string(1, FileLetter(m.from)) + "x";
        text += destination;
        if (IsPromotion(board, m))
            text += std::string("=") + PieceLetter(PromotedKind(board.promotion));
    } else {
        text = std::string(1, PieceLetter(mover.GetKind())) + Disambiguation(board, m, mover);
        if (!IsEmptySquare(PieceOn(board, m.to)))
            text += "x";
        text += destination;
    }
    return text + CheckMark(after);
}

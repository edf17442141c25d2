/*
 * Converts between coordinate text and CUciMove, and tests a move against the board's rules.
 * Parsing judges the text alone, so a move that parses can still be refused by the legality check,
 * which needs the position before the move.
 */
#include "notation/uci_move.h"

#include "chess/pieces.h"
#include "chess/promotion.h"
#include "notation/notation.h"

bool ParseUciMove(const std::string& text, CUciMove& out)
{
    if (text.size() != 4 && text.size() != 5)
        return false;
    CUciMove parsed;
    if (!ParseSquare(text.c_str(), parsed.move.from)
        || !ParseSquare(text.c_str() + 2, parsed.move.to))
        return false;
    if (text.size() == 5) {
        parsed.promotion = KindOfLetter(text[4]);
        // A fifth letter naming a pawn or a king falls outside this range and is refused.
        if (parsed.promotion < KIND_KNIGHT || parsed.promotion > KIND_QUEEN)
            return false;
    }
    out = parsed;
    return true;
}

std::string UciMoveText(const CMove& m, int promotion)
{
    if (!IsOnBoard(m.from) || !IsOnBoard(m.to))
        return "0000";
    std::string text =
        SquareName(SquareX(m.from), SquareY(m.from)) + SquareName(SquareX(m.to), SquareY(m.to));
    if (promotion >= KIND_KNIGHT && promotion <= KIND_QUEEN)
        text += KindLetter(promotion);
    return text;
}

bool IsLegalUciMove(const CBoard& board, const CUciMove& m)
{
    if (!IsOnBoard(m.move.from) || !IsOnBoard(m.move.to))
        return false;
    const bool written = m.promotion != -1;
    // The letter and the position must agree: "e7e8" is refused if that move promotes, "e2e4q" if
    // it does not.
    if (written != IsPromotion(board, m.move)
        || (written && (m.promotion < KIND_KNIGHT || m.promotion > KIND_QUEEN)))
        return false;
    const CBasePiece& mover = PieceOn(board, m.move.from);
    return mover.colour == board.turn && mover.IsValidMove(m.move);
}

#include "notation/san_reader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "chess/piece_letters.h"
#include "chess/pieces.h"
#include "chess/promotion.h"
#include "notation/notation.h"
#include "notation/shown_text.h"

namespace {

// The marks that may follow a move: check, mate and annotations.
const char TRAILING_MARKS[] = "+#!?";
// Pieces, castles and promotions are written with white's letters.
const int UPPER_CASE = COLOUR_WHITE;

// What the text of a move says.
struct CSanParts {
    int castling = 0;  // +2 short, -2 long (the king's columns), 0 for any other move
    int kind = KIND_PAWN;
    int fromX = -1, fromY = -1;  // where the piece comes from, -1 when not said
    bool capture = false;
    unsigned char to = 0;
    int promotion = -1;
};

bool Refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

// The kind a promotion letter names: a knight, bishop, castle or queen.
bool IsPromotionKind(int kind) { return kind >= KIND_KNIGHT && kind <= KIND_QUEEN; }

// Takes the move apart; false when it is not written as a move at all.
// A promotion to a kind no pawn becomes is read here and refused later.
bool Parse(const std::string& text, CSanParts& parts)
{
    size_t end = text.size();
    while (end > 0 && std::strchr(TRAILING_MARKS, text[end - 1]) && text[end - 1] != '\0')
        --end;
    const std::string move = text.substr(0, end);
    if (move == "O-O" || move == "0-0" || move == "O-O-O" || move == "0-0-0") {
        parts.castling = move.size() == 3 ? 2 : -2;
        return true;
    }
    size_t at = 0;
    if (end > 0 && KindOfPieceLetter(move[0], UPPER_CASE) >= 0) {
        parts.kind = KindOfPieceLetter(move[0], UPPER_CASE);
        at = 1;
    }
    if (end > at && KindOfPieceLetter(move[end - 1], UPPER_CASE) >= 0) {
        parts.promotion = KindOfPieceLetter(move[end - 1], UPPER_CASE);
        --end;
        if (end > at && move[end - 1] == '=')
            --end;
    }
    if (end < at + 2 || !IsFile(move[end - 2]) || !IsRank(move[end - 1]))
        return false;
    parts.to = SquareCode(move[end - 2] - 'a', move[end - 1] - '1');
    end -= 2;
    if (end > at && (move[end - 1] == 'x' || move[end - 1] == ':')) {
        parts.capture = true;
        --end;
    }
    if (at < end && IsFile(move[at]))
        parts.fromX = move[at++] - 'a';
    if (at < end && IsRank(move[at]))
        parts.fromY = move[at++] - '1';
    // A pawn's capture names the file it comes from.
    return at == end && !(parts.kind == KIND_PAWN && parts.capture && parts.fromX < 0);
}

bool Takes(const CBoard& board, const CMove& m)
{
    // A pawn that changes file takes, en passant onto an empty square too.
    return !IsEmptySquare(PieceOn(board, m.to))
           || (PieceOn(board, m.from).GetKind() == KIND_PAWN && StepOf(m).dx != 0);
}

// The moves of the side to move that the parts describe.
std::vector<CMove> Candidates(const CBoard& board, const CSanParts& parts)
{
    std::vector<CMove> found;
    if (parts.castling != 0) {
        const int home = HomeRow(board.turn);
        const CMove m(SquareCode(4, home), SquareCode(4 + parts.castling, home));
        const CBasePiece& king = PieceOn(board, m.from);
        if (king.GetKind() == KIND_KING && king.colour == board.turn && king.IsValidMove(m))
            found.push_back(m);
        return found;
    }
    const int toX = SquareX(parts.to);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            if (piece.colour != board.turn || piece.GetKind() != parts.kind
                || (parts.fromX >= 0 && x != parts.fromX) || (parts.fromY >= 0 && y != parts.fromY))
                continue;
            const CMove m(SquareCode(x, y), parts.to);
            // A king's two-column move is castling, written as such; a pawn
            // written without its file only goes straight on.
            if (parts.kind == KIND_KING && std::abs(toX - x) == 2)
                continue;
            if (parts.kind == KIND_PAWN && parts.fromX < 0 && x != toX)
                continue;
            if (!piece.IsValidMove(m) || (parts.capture && !Takes(board, m)))
                continue;
            found.push_back(m);
        }
    return found;
}

std::string FromSquares(const std::vector<CMove>& moves)
{
    std::string text;
    for (size_t i = 0; i < moves.size(); ++i) {
        text += i == 0 ? "" : i + 1 == moves.size() ? " or " : ", ";
        text += SquareName(SquareX(moves[i].from), SquareY(moves[i].from));
    }
    return text;
}

}  // namespace

bool ReadSan(const CBoard& board, const std::string& text, CUciMove& move, std::string& error)
{
    const std::string name = ShownWord(text);
    CSanParts parts;
    if (!Parse(text, parts))
        return Refuse(error, name + " is not a move in algebraic notation");
    if (parts.promotion >= 0 && !IsPromotionKind(parts.promotion))
        return Refuse(error, name + ": a pawn becomes a queen, castle, bishop or knight");
    const std::vector<CMove> found = Candidates(board, parts);
    if (found.empty())
        return Refuse(error, name + " is not a legal move");
    if (found.size() > 1)
        return Refuse(error, name + " is ambiguous: from " + FromSquares(found));
    // Only a position no game reaches leaves a king to take.
    if (PieceOn(board, found[0].to).GetKind() == KIND_KING)
        return Refuse(error, name + " is not a legal move: no king is taken");
    const bool promotes = IsPromotion(board, found[0]);
    if (promotes && parts.promotion < 0)
        return Refuse(error, name + " does not say what the pawn becomes (=Q, =R, =B or =N)");
    if (!promotes && parts.promotion >= 0)
        return Refuse(error, name + " is not a legal move: no promotion there");
    move.move = found[0];
    move.promotion = parts.promotion;
    return true;
}

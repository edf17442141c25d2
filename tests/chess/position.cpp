/*
 * Turns short texts into boards and boards back into texts, so that tests can state a position in
 * one line and compare results as strings. FromFen empties a new board, places a piece on every
 * square, and only then sets the turn and the castling and en passant flags, because those flags
 * belong to pieces that must already stand there. Texts it finds wrong end in
 * std::invalid_argument.
 */
#include "tests/chess/position.h"

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "fixtures/square_names.h"

unsigned char Sq(const char* name) { return SquareNamed(std::string_view(name).substr(0, 2)); }

// Text after the fourth character is dropped: "a7a8q" reads as the move a7a8.
CMove Mv(const char* text) { return MoveNamed(std::string_view(text).substr(0, 4)); }

namespace {

// The letter's case gives the colour. Kings and castles start as moved; GrantCastling takes that
// back for each right named.
CBasePiece* MakePiece(CBoard* b, char letter, int x, int y)
{
    const int colour = std::isupper((unsigned char)letter) ? COLOUR_WHITE : COLOUR_BLACK;
    switch (std::tolower((unsigned char)letter)) {
    case 'p':
        return new CPawn(b, x, y, colour);
    case 'n':
        return new CKnight(b, x, y, colour);
    case 'b':
        return new CBishop(b, x, y, colour);
    case 'r':
        return new CCastle(b, x, y, colour, true);
    case 'q':
        return new CQueen(b, x, y, colour);
    case 'k':
        return new CKing(b, x, y, colour, true);
    }
    throw std::invalid_argument(std::string("bad piece letter ") + letter);
}

void PlacePieces(CBoard& board, const std::string& rows)
{
    int x = 0, y = 7;
    for (char c : rows) {
        if (c == '/') {
            x = 0;
            --y;
        } else if (std::isdigit((unsigned char)c)) {
            // A digit is a run of empty squares: "3" met at x = 2 fills x = 2, 3 and 4 and leaves
            // x at 5.
            for (int n = c - '0'; n > 0; --n, ++x)
                board.squares[x][y] = new CEmpty(&board, x, y);
        } else {
            board.squares[x][y] = MakePiece(&board, c, x, y);
            ++x;
        }
    }
    // Relies on unfilled squares being null: a row of "7" leaves x = 7 unset and is caught here.
    for (x = 0; x < 8; ++x)
        for (y = 0; y < 8; ++y)
            if (!board.squares[x][y])
                throw std::invalid_argument("piece rows do not fill the board: " + rows);
}

// Clears the moved flag of the king and castle that a right names.
void GrantCastling(CBoard& board, char right)
{
    // 'K' leads to x = 7, y = 0 (h1), and 'q' to x = 0, y = 7 (a8).
    const int y = std::isupper((unsigned char)right) ? 0 : 7;
    const int cornerX = std::tolower((unsigned char)right) == 'k' ? 7 : 0;
    CBasePiece* king = board.squares[4][y];
    CBasePiece* castle = board.squares[cornerX][y];
    // The casts below are valid only because both kinds are checked first.
    if (king->GetKind() != KIND_KING || castle->GetKind() != KIND_CASTLE)
        throw std::invalid_argument(std::string("no king and castle for right ") + right);
    static_cast<CKing*>(king)->SetMoved(false);
    static_cast<CCastle*>(castle)->SetMoved(false);
}

}  // namespace

CBoard FromFen(const std::string& fen)
{
    std::istringstream in(fen);
    // Extraction at the end of the text leaves a string as it was, so a missing field keeps its
    // default.
    std::string rows, side = "w", rights = "-", passant = "-";
    in >> rows >> side >> rights >> passant;
    CBoard board;
    // A new board already holds the starting pieces; PlacePieces overwrites the pointers without
    // deleting, so they must go first.
    board.Clear();
    PlacePieces(board, rows);
    board.turn = side == "b" ? COLOUR_BLACK : COLOUR_WHITE;
    if (rights != "-")
        for (char right : rights)
            GrantCastling(board, right);
    if (passant != "-") {
        // The pawn stands one row beyond the square it passed over.
        const unsigned char over = Sq(passant.c_str());
        // For "c6" the row is 5, so the pawn is sought on c5, row 4; for "e3" it is e4, row 3.
        const int y = SquareY(over) == 2 ? 3 : 4;
        CBasePiece* pawn = board.squares[SquareX(over)][y];
        if (pawn->GetKind() != KIND_PAWN)
            throw std::invalid_argument("no pawn beside en passant square " + passant);
        static_cast<CPawn*>(pawn)->SetDoubleStepped(true);
    }
    return board;
}

std::string Dump(const CBoard& board)
{
    std::ostringstream out;
    out << board;
    return out.str();
}

// Squares are written as two digits, x then y: a pawn just moved from e2 to e4 gives "pawn 43
// double".
std::string Describe(const CBoard& board)
{
    std::ostringstream out;
    out << board << "turn " << board.turn << " promotion " << board.promotion << "\n";
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const CBasePiece* p = board.squares[x][y];
            if (const CPawn* pawn = dynamic_cast<const CPawn*>(p))
                out << "pawn " << x << y << (pawn->HasDoubleStepped() ? " double\n" : "\n");
            else if (const CCastle* castle = dynamic_cast<const CCastle*>(p))
                out << "castle " << x << y << (castle->HasMoved() ? " moved\n" : "\n");
            else if (const CKing* king = dynamic_cast<const CKing*>(p))
                out << "king " << x << y << (king->HasMoved() ? " moved\n" : "\n");
        }
    return out.str();
}

std::string BrokenInvariant(const CBoard& board)
{
    std::ostringstream out;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // The null test comes first, since the later branches read through the pointer.
            // Comparing p->board also catches a piece that still points to another board.
            const CBasePiece* p = board.squares[x][y];
            if (!p)
                out << "null square " << x << "," << y << "; ";
            else if (p->x != x || p->y != y || p->board != &board)
                out << "misplaced piece on " << x << "," << y << "; ";
            else if ((p->GetKind() == KIND_EMPTY) != (p->colour == COLOUR_NONE))
                out << "bad colour on " << x << "," << y << "; ";
        }
    if (board.pending)
        out << "pending set; ";
    return out.str();
}

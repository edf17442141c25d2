/*
 * Turns the text of a FEN record into a board in two stages. The readers first fill a plain
 * CRecord, field by field, and later ones lean on earlier ones: castling rights are tested against
 * the pieces, the en passant square against the pieces and the side to move. A record that passes
 * them all is then made into piece objects on a local board, where the waiting side's king can be
 * tested for check. The caller's position is assigned last, so a refusal at any point leaves it
 * alone.
 */
#include "notation/fen_reader.h"

#include <vector>

#include "chess/piece_letters.h"
#include "chess/pieces.h"
#include "input/decimal_number.h"
#include "notation/en_passant.h"
#include "notation/notation.h"
#include "notation/shown_text.h"

namespace {

const size_t FIELD_COUNT = 6;
// The castling rights in the order a record writes them: each side's
// short castling (the king's letter) before its long one (the queen's).
const char RIGHT_LETTERS[] = "KQkq";
const int MOST_PAWNS = 8;
const int MOST_PIECES = 16;

// What a square of the record holds: a kind and colour, or nothing.
struct CSquare {
    // These defaults are what an empty square looks like; ReadPieces leaves them in place where a
    // digit skips squares, and ReadPassant compares with them.
    int kind = KIND_EMPTY;
    int colour = COLOUR_NONE;
};

// The record's fields as read, before the board is made of them.
struct CRecord {
    CSquare squares[8][8];  // [x][y]
    int turn = COLOUR_WHITE;
    bool rights[2][2] = {};  // [colour][0 short, 1 long]
    int passantX = -1;       // the column of the en passant square, or -1
    CMoveClocks clocks;
};

// Sets the reason and gives false, so that a reader can refuse in a single return statement.
bool Refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

// Rows count from 0 and ranks from 1, so row 7 is rank 8.
std::string RankName(int y) { return std::string(1, (char)('1' + y)); }

// The fields separated by runs of blanks; at most one more than a record
// has is kept, enough to tell that there are too many.
std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    std::string field;
    // i runs one step past the last character and the end counts as a blank, so the last field is
    // stored by the same branch as the others. Kept fields are never empty, since a run of blanks
    // finds field already cleared.
    for (size_t i = 0; i <= text.size() && fields.size() <= FIELD_COUNT; ++i) {
        const bool blank = i == text.size() || text[i] == ' ' || text[i] == '\t';
        if (!blank) {
            field += text[i];
        } else if (!field.empty()) {
            fields.push_back(field);
            field.clear();
        }
    }
    return fields;
}

bool ReadPieces(const std::string& field, CRecord& record, std::string& error)
{
    // x is both the next column to fill and the number of squares counted so far on row y. In 4P3
    // the digit takes x to 4, the pawn goes on column 4 and makes x 5, and the last digit ends the
    // rank at 8.
    int x = 0, y = 7;
    for (const char c : field) {
        if (c == '/') {
            if (x != 8)
                return Refuse(
                    error, "rank " + RankName(y) + " has " + std::to_string(x) + " squares, not 8");
            // Must come before y goes down: a ninth rank would have row -1 and be written outside
            // squares.
            if (y == 0)
                return Refuse(error, "the pieces have more than 8 ranks");
            x = 0;
            --y;
            continue;
        }
        if (c >= '1' && c <= '8') {
            // A digit can carry x beyond 8, as 7 followed by 2 does with 9. The test at the end of
            // the loop refuses that before another letter uses x as an index.
            x += c - '0';
        } else {
            // On a full rank x is 8, one past the last column, so the letter is refused before
            // squares is indexed.
            if (x == 8)
                return Refuse(error, "rank " + RankName(y) + " has more than 8 squares");
            CSquare& square = record.squares[x][y];
            square.colour = COLOUR_WHITE;
            // The letter is tried as white's, then as black's; a negative kind from both means
            // that it belongs to no piece.
            square.kind = KindOfPieceLetter(c, COLOUR_WHITE);
            if (square.kind < 0) {
                square.colour = COLOUR_BLACK;
                square.kind = KindOfPieceLetter(c, COLOUR_BLACK);
            }
            if (square.kind < 0)
                return Refuse(error, ShownText(std::string(1, c)) + " is not a piece letter");
            ++x;
        }
        if (x > 8)
            return Refuse(error, "rank " + RankName(y) + " has more than 8 squares");
    }
    // No slash follows the last rank, so its length and the number of ranks are checked after the
    // loop. A field that ends on row 3 has given 8 - 3 = 5 ranks.
    if (y != 0)
        return Refuse(error, "the pieces have " + std::to_string(8 - y) + " ranks, not 8");
    if (x != 8)
        return Refuse(error, "rank 1 has " + std::to_string(x) + " squares, not 8");
    return true;
}

// One king a side, no pawn on the first or last rank, no more pawns or
// pieces than a side starts with.
bool CheckMaterial(const CRecord& record, std::string& error)
{
    for (int colour : {COLOUR_WHITE, COLOUR_BLACK}) {
        int kings = 0, pawns = 0, pieces = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                const CSquare& square = record.squares[x][y];
                // Empty squares have COLOUR_NONE and so are passed over for both sides.
                if (square.colour != colour)
                    continue;
                ++pieces;
                kings += square.kind == KIND_KING;
                pawns += square.kind == KIND_PAWN;
                // Tested while the square is at hand, so that the message can name it; the counts
                // can be judged only after the whole board.
                if (square.kind == KIND_PAWN && (y == 0 || y == 7))
                    return Refuse(error, std::string("a ") + ColourName(colour) + " pawn stands on "
                                             + SquareName(x, y)
                                             + ": no pawn stands on the first or last rank");
            }
        const std::string side = ColourName(colour);
        if (kings != 1)
            return Refuse(error, side + (kings == 0 ? " has no king" : " has more than one king"));
        if (pawns > MOST_PAWNS)
            return Refuse(error, side + " has " + std::to_string(pawns) + " pawns, more than "
                                     + std::to_string(MOST_PAWNS));
        // pieces includes the king and the pawns, so the bound is on everything a side has.
        if (pieces > MOST_PIECES)
            return Refuse(error, side + " has " + std::to_string(pieces) + " pieces, more than "
                                     + std::to_string(MOST_PIECES));
    }
    return true;
}

bool ReadSide(const std::string& field, CRecord& record, std::string& error)
{
    if (field != "w" && field != "b")
        return Refuse(error, "the side to move is " + ShownText(field) + ", not w or b");
    record.turn = field == "w" ? COLOUR_WHITE : COLOUR_BLACK;
    return true;
}

// Asks for an exact match of kind and colour; an empty square is asked for as KIND_EMPTY with
// COLOUR_NONE. x and y must be from 0 to 7, as they are not checked here.
bool Holds(const CRecord& record, int x, int y, int kind, int colour)
{
    return record.squares[x][y].kind == kind && record.squares[x][y].colour == colour;
}

bool ReadCastling(const std::string& field, CRecord& record, std::string& error)
{
    if (field == "-")
        return true;
    const std::string letters = RIGHT_LETTERS;
    size_t next = 0;  // rights come in the order of RIGHT_LETTERS, each once
    for (const char c : field) {
        // Searching only from next on enforces both the order and the single use of each letter.
        // Kq finds K at 0 and q at 3; in qK the q moves next to 4, and K is no longer found.
        const size_t at = letters.find(c, next);
        if (at == std::string::npos)
            return Refuse(error, "the castling rights " + ShownText(field)
                                     + " are not - or some of KQkq in that order");
        next = at + 1;
        // The place in RIGHT_LETTERS gives colour and side: k is at 2, so it is black's and, being
        // even, short, with its castle on column 7.
        const int colour = at < 2 ? COLOUR_WHITE : COLOUR_BLACK;
        const bool isShort = at % 2 == 0;
        const int home = HomeRow(colour), cornerX = isShort ? 7 : 0;
        // A right whose king or castle is not at home is refused, since MakePiece could put no
        // unmoved piece there to stand for it.
        if (!Holds(record, 4, home, KIND_KING, colour)
            || !Holds(record, cornerX, home, KIND_CASTLE, colour))
            return Refuse(error, std::string("castling right ") + c + " needs the "
                                     + ColourName(colour) + " king on " + SquareName(4, home)
                                     + " and a " + ColourName(colour) + " castle on "
                                     + SquareName(cornerX, home));
        record.rights[colour][isShort ? 0 : 1] = true;
    }
    return true;
}

// The square must be the one a pawn of the side not to move has just
// passed over with a two-row step: the pawn beyond it, the square and the
// pawn's starting square empty.
bool ReadPassant(const std::string& field, CRecord& record, std::string& error)
{
    if (field == "-")
        return true;
    unsigned char code = 0;
    // The length is tested as well because ParseSquare looks at two characters only and would take
    // e3x for e3.
    if (field.size() != 2 || !ParseSquare(field.c_str(), code))
        return Refuse(error, "the en passant square " + ShownText(field) + " is not a square");
    // The pawn belongs to the side that has just moved. With black to move, e3 asks for a white
    // pawn on e4 and for e3 and e2 to be empty.
    const int mover = OtherColour(record.turn);
    const int start = PawnStartRow(mover), passed = start + PawnForward(mover);
    const int x = SquareX(code);
    if (SquareY(code) != passed)
        return Refuse(error, "en passant square " + field + " is not on rank " + RankName(passed)
                                 + ", which " + ColourName(mover) + " pawns pass with "
                                 + ColourName(record.turn) + " to move");
    if (!Holds(record, x, passed + PawnForward(mover), KIND_PAWN, mover)
        || !Holds(record, x, passed, KIND_EMPTY, COLOUR_NONE)
        || !Holds(record, x, start, KIND_EMPTY, COLOUR_NONE))
        return Refuse(error, "en passant square " + field + " cannot be: no " + ColourName(mover)
                                 + " pawn can just have stepped from " + SquareName(x, start)
                                 + " to " + SquareName(x, passed + PawnForward(mover)));
    // The column is enough: the pawn's row follows from its colour, and MakePiece works it out
    // again.
    record.passantX = x;
    return true;
}

bool ReadCounters(const std::string& halfMoves, const std::string& moveNumber, CRecord& record,
                  std::string& error)
{
    const std::string most = std::to_string(MAX_FEN_COUNTER);
    if (!ReadDecimalInt(halfMoves, 0, MAX_FEN_COUNTER, record.clocks.halfMoves))
        return Refuse(error, "the half-move count " + ShownText(halfMoves)
                                 + " is not a number from 0 to " + most);
    if (!ReadDecimalInt(moveNumber, 1, MAX_FEN_COUNTER, record.clocks.moveNumber))
        return Refuse(error, "the move number " + ShownText(moveNumber)
                                 + " is not a number from 1 to " + most);
    return true;
}

// Makes a new object for one square, with the flags that stand for the record's castling rights
// and en passant square. The caller must put the result on the board, as nothing else keeps the
// pointer.
CBasePiece* MakePiece(CBoard& board, const CRecord& record, int x, int y)
{
    const CSquare& square = record.squares[x][y];
    CBoard* b = &board;
    const int colour = square.colour;
    switch (square.kind) {
    case KIND_PAWN: {
        CPawn* pawn = NewOrExit<CPawn>(b, x, y, colour);
        // All three tests are needed. After e2-e4 with a black pawn on e5, both pawns are on the
        // marked column and two rows from their own start; only the colour tells that the white
        // one has just moved. With no en passant square passantX is -1, which matches no column.
        pawn->SetDoubleStepped(x == record.passantX
                               && y == PawnStartRow(colour) + 2 * PawnForward(colour)
                               && colour != record.turn);
        return pawn;
    }
    case KIND_KNIGHT:
        return NewOrExit<CKnight>(b, x, y, colour);
    case KIND_BISHOP:
        return NewOrExit<CBishop>(b, x, y, colour);
    case KIND_CASTLE: {
        // Only a castle on its corner that a right names is unmoved.
        const bool onCorner = y == HomeRow(colour) && (x == 0 || x == 7);
        // Column 7 is the short side, index 0 of rights, and column 0 the long side, index 1. The
        // constructor is given the opposite, whether the castle has moved.
        const bool unmoved = onCorner && record.rights[colour][x == 7 ? 0 : 1];
        return NewOrExit<CCastle>(b, x, y, colour, !unmoved);
    }
    case KIND_QUEEN:
        return NewOrExit<CQueen>(b, x, y, colour);
    case KIND_KING: {
        // One right is enough for an unmoved king; the castles' own flags then tell the sides
        // apart. With K alone, the castle on h1 is unmoved, while one on a1 counts as moved.
        const bool unmoved = record.rights[colour][0] || record.rights[colour][1];
        return NewOrExit<CKing>(b, x, y, colour, !unmoved);
    }
    default:
        // An empty square gets an object too, so that each of the 64 squares is given a piece
        // pointer.
        return NewOrExit<CEmpty>(b, x, y);
    }
}

void MakeBoard(const CRecord& record, CBoard& board)
{
    board.Clear();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            board.squares[x][y] = MakePiece(board, record, x, y);
    board.turn = record.turn;
    // A FEN record has no field for the piece a pawn promotes to, so the board is given a queen.
    board.promotion = KIND_QUEEN;
}

}  // namespace

bool ReadFen(const std::string& text, CFenPosition& position, std::string& error,
             EWaitingSideInCheck rule)
{
    const std::vector<std::string> fields = Fields(text);
    // Fields stops at seven, so a longer text can be reported only as having more, not with its
    // exact count.
    if (fields.size() != FIELD_COUNT)
        return Refuse(error,
                      std::string("a FEN record has 6 fields (pieces, side to move, "
                                  "castling, en passant, half-moves, move number), not ")
                          + (fields.size() > FIELD_COUNT ? "more" : std::to_string(fields.size())));
    CRecord record;
    // The order matters: CheckMaterial needs the pieces, and ReadPassant needs the pieces and the
    // side to move. The first refusal ends the chain, and its reason is the one reported.
    if (!ReadPieces(fields[0], record, error) || !CheckMaterial(record, error)
        || !ReadSide(fields[1], record, error) || !ReadCastling(fields[2], record, error)
        || !ReadPassant(fields[3], record, error)
        || !ReadCounters(fields[4], fields[5], record, error))
        return false;
    CBoard board;
    MakeBoard(record, board);
    const int waiting = OtherColour(record.turn);
    // Check can be asked only of a board with its pieces in place, so this rule comes after
    // MakeBoard and not with the other tests of the record.
    if (rule == EWaitingSideInCheck::kRefused && board.IsInCheck(waiting))
        return Refuse(error, std::string(ColourName(waiting)) + " is in check with "
                                 + ColourName(record.turn) + " to move");
    position.board = board;
    position.clocks = record.clocks;
    // Taken from the finished board by way of BuildFen, not from passantX, so it is the square
    // that a record written from this board would show.
    position.passed = PassedSquareShown(board, record.clocks);
    return true;
}

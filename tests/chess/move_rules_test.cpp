/*
 * Checks which moves a piece accepts, mainly through a table of positions with one question each.
 * For every row a board is built from its FEN text, the piece on the move's origin is asked
 * through IsValidMove, and the board is described before and after to show that asking changes
 * nothing. The later tests cover what a single position cannot express: rights lost through
 * earlier moves, which ApplyMove plays out first, and square codes that lie off the board. Whose
 * turn it is plays no part in the answer; a black pawn may be asked while White is to move.
 */
#include "chess/pieces.h"

#include <gtest/gtest.h>

#include "tests/chess/position.h"

namespace {

const char* const INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// Only kings and castles, with every castling right intact and the squares between them free.
// Cases that use it test the castling rule alone.
const char* const CASTLES = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";

// The piece on the origin square decides. An empty square holds an object too, so a move from e4
// on a new board gets a plain refusal.
bool Asks(const CBoard& board, const CMove& m) { return PieceOn(board, m.from).IsValidMove(m); }

struct RuleCase {
    const char* what;
    // Trailing fields may be left out: many rows stop after the side to move, others after the
    // castling rights. The en passant field names the square behind the pawn that has just moved
    // two rows, such as d6 for a pawn on d5.
    const char* fen;
    const char* move;
    bool legal;
};

// Neighbouring rows often share a position or differ in one condition. Long castling is allowed
// with b1 attacked, because the king crosses only d1 and c1, but not with b1 occupied, because the
// castle must pass. With a white king on a5, pawns on d5 and e5 and a black castle on h5, e5d6
// takes both pawns off the row and exposes the king, so it is refused; e5e6 leaves the pawn on d5
// as cover and is allowed.
const RuleCase RULE_CASES[] = {
    // The new board.
    {"pawn step", INITIAL, "e2e3", true},
    {"pawn double step", INITIAL, "e2e4", true},
    {"pawn three rows", INITIAL, "e2e5", false},
    {"pawn diagonal onto empty, left", INITIAL, "e2d3", false},
    {"pawn diagonal onto empty, right", INITIAL, "e2f3", false},
    {"black pawn double step on white's turn", INITIAL, "e7e5", true},
    {"knight left", INITIAL, "b1a3", true},
    {"knight right", INITIAL, "b1c3", true},
    {"knight onto own pawn", INITIAL, "b1d2", false},
    {"bishop blocked by own pawn", INITIAL, "c1e3", false},
    {"king step onto own pawn", INITIAL, "e1e2", false},
    {"king onto own bishop", INITIAL, "e1f1", false},
    {"no short castling through pieces", INITIAL, "e1g1", false},
    {"no long castling through pieces", INITIAL, "e1c1", false},
    {"an empty square never moves", INITIAL, "e4e5", false},

    // Sliding pieces.
    {"queen diagonal", "4k3/8/8/8/8/8/8/Q3K3 w", "a1h8", true},
    {"queen along the column", "4k3/8/8/8/8/8/8/Q3K3 w", "a1a8", true},
    {"queen along the row", "4k3/8/8/8/8/8/8/Q3K3 w", "a1d1", true},
    {"queen onto own king", "4k3/8/8/8/8/8/8/Q3K3 w", "a1e1", false},
    {"queen knight-shaped", "4k3/8/8/8/8/8/8/Q3K3 w", "a1b3", false},
    {"queen blocked", "4k3/8/8/8/8/8/1p6/Q3K3 w", "a1d4", false},
    {"queen captures the blocker", "4k3/8/8/8/8/8/1p6/Q3K3 w", "a1b2", true},
    {"queen captures on the diagonal", "4k3/8/8/8/8/2p5/8/Q3K3 w", "a1c3", true},
    {"castle along a line", "4k3/8/8/8/8/8/8/R3K3 w", "a1a7", true},
    {"castle diagonal", "4k3/8/8/8/8/8/8/R3K3 w", "a1c3", false},
    {"bishop diagonal", "4k3/8/8/8/8/8/8/2B1K3 w", "c1h6", true},
    {"bishop straight", "4k3/8/8/8/8/8/8/2B1K3 w", "c1c4", false},
    {"bishop blocked by enemy", "4k3/8/8/8/8/8/3p4/2B4K w", "c1e3", false},

    // A castle between its king and an enemy castle on the column.
    {"pinned castle along the pin", "4k3/8/8/4r3/8/8/4R3/4K3 w", "e2e4", true},
    {"pinned castle takes the pinner", "4k3/8/8/4r3/8/8/4R3/4K3 w", "e2e5", true},
    {"pinned castle leaves the column", "4k3/8/8/4r3/8/8/4R3/4K3 w", "e2d2", false},
    {"pinned bishop along the pin", "4k3/8/8/q7/8/8/3B4/4K3 w", "d2c3", true},
    {"pinned bishop takes the pinner", "4k3/8/8/q7/8/8/3B4/4K3 w", "d2a5", true},
    {"pinned bishop leaves the line", "4k3/8/8/q7/8/8/3B4/4K3 w", "d2e3", false},
    {"pinned knight", "4r1k1/8/8/8/8/8/4N3/4K3 w", "e2c3", false},

    // In check from the castle on e8.
    {"capture the checker", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "d7e8", true},
    {"block with the queen", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "d7e7", true},
    {"block with the castle", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "h5e5", true},
    {"block with the knight", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "g3e2", true},
    {"knight ignores the check", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "g3f5", false},
    {"castle ignores the check", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "h5h6", false},
    {"queen ignores the check", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "d7d6", false},
    {"king stays on the line", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "e1e2", false},
    {"king steps aside", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "e1d1", true},
    {"king steps diagonally aside", "k3r3/3Q4/8/7R/8/6N1/8/4K3 w", "e1f2", true},
    {"king onto an attacked square", "4k3/8/8/8/8/8/8/r3K3 w", "e1d1", false},
    {"king next to the other king", "8/8/8/8/8/3k4/8/4K3 w", "e1e2", false},
    {"king captures an unguarded piece", "4k3/8/8/8/8/8/4q3/4K3 w", "e1e2", true},
    {"king captures a guarded piece", "4k3/8/8/8/8/4r3/4q3/4K3 w", "e1e2", false},

    // Castling.
    {"white short castling", CASTLES, "e1g1", true},
    {"white long castling", CASTLES, "e1c1", true},
    {"black short castling", CASTLES, "e8g8", true},
    {"black long castling", CASTLES, "e8c8", true},
    {"short castling in check", "r3k2r/8/8/8/4q3/8/8/R3K2R w KQkq", "e1g1", false},
    {"long castling in check", "r3k2r/8/8/8/4q3/8/8/R3K2R w KQkq", "e1c1", false},
    {"short castling crossing attacked f1", "r3kr2/8/8/8/8/8/8/R3K2R w KQq", "e1g1", false},
    {"long castling on the other side", "r3kr2/8/8/8/8/8/8/R3K2R w KQq", "e1c1", true},
    {"short castling onto attacked g1", "r3k1r1/8/8/8/8/8/8/R3K2R w KQq", "e1g1", false},
    {"long castling crossing attacked d1", "3rk2r/8/8/8/8/8/8/R3K2R w KQk", "e1c1", false},
    {"long castling onto attacked c1", "2r1k2r/8/8/8/8/8/8/R3K2R w KQk", "e1c1", false},
    {"long castling with b1 attacked", "1r2k2r/8/8/8/8/8/8/R3K2R w KQk", "e1c1", true},
    {"long castling with b1 occupied", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq", "e1c1", false},
    {"long castling with d1 occupied", "r3k2r/8/8/8/8/8/8/R2QK2R w KQkq", "e1c1", false},
    {"short castling with f1 occupied", "r3k2r/8/8/8/8/8/8/R3KB1R w KQkq", "e1g1", false},
    {"short castling with g1 occupied by the enemy", "r3k2r/8/8/8/8/8/8/R3K1nR w KQkq", "e1g1",
     false},
    {"short castling after the castle moved", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq", "e1g1", false},
    {"long castling with the other castle moved", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq", "e1c1", true},
    {"short castling after the king moved", "r3k2r/8/8/8/8/8/8/R3K2R w kq", "e1g1", false},
    {"long castling after the king moved", "r3k2r/8/8/8/8/8/8/R3K2R w kq", "e1c1", false},
    {"short castling with a knight in the corner", "r3k2r/8/8/8/8/8/8/R3K2N w Qkq", "e1g1", false},
    {"black short castling crossing attacked f8", "r3k2r/8/8/8/8/8/8/R3KR2 w Qkq", "e8g8", false},
    {"black long castling free", "r3k2r/8/8/8/8/8/8/R3KR2 w Qkq", "e8c8", true},
    {"castling onto the wrong row", CASTLES, "e1g2", false},
    {"king three columns", CASTLES, "e1h1", false},

    // Pawns.
    {"pawn captures straight ahead", "4k3/8/8/8/3p4/3P4/8/4K3 w", "d3d4", false},
    {"pawn double step off its row", "4k3/8/8/8/8/3P4/8/4K3 w", "d3d5", false},
    {"pawn step off its row", "4k3/8/8/8/8/3P4/8/4K3 w", "d3d4", true},
    {"pawn backwards", "4k3/8/8/8/8/3P4/8/4K3 w", "d3d2", false},
    {"pawn sideways", "4k3/8/8/8/8/3P4/8/4K3 w", "d3e3", false},
    {"double step over a piece", "4k3/8/8/8/8/3n4/3P4/7K w", "d2d4", false},
    {"double step onto a piece", "4k3/8/8/8/3n4/8/3P4/4K3 w", "d2d4", false},
    {"step with the next square free", "4k3/8/8/8/3n4/8/3P4/4K3 w", "d2d3", true},
    {"pawn captures diagonally", "4k3/8/8/8/8/4n3/3P4/4K3 w", "d2e3", true},
    {"pawn onto own piece diagonally", "4k3/8/8/8/8/4N3/3P4/4K3 w", "d2e3", false},
    {"pawn captures backwards", "4k3/8/8/8/8/8/3P4/2n1K3 w", "d2c1", false},
    {"black pawn double step", "4k3/4p3/8/8/8/8/8/4K3 b", "e7e5", true},
    {"black pawn step", "4k3/4p3/8/8/8/8/8/4K3 b", "e7e6", true},
    {"black pawn backwards", "8/4p3/8/8/8/8/8/k3K3 b", "e7e8", false},
    {"black pawn captures downwards", "4k3/4p3/3N4/8/8/8/8/4K3 b", "e7d6", true},
    {"black pawn double step off its row", "4k3/8/4p3/8/8/8/8/4K3 b", "e6e4", false},
    {"en passant right after the double step", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", true},
    {"en passant without a double step", "4k3/8/8/3pP3/8/8/8/4K3 w - -", "e5d6", false},
    {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", "d4e3", true},
    {"en passant on the far side", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5f6", false},
    {"en passant exposing the king", "8/8/8/K2pP2r/8/8/8/4k3 w - d6", "e5d6", false},
    {"step keeping the king covered", "8/8/8/K2pP2r/8/8/8/4k3 w - d6", "e5e6", true},
    {"pawn steps onto the last row", "4k3/P7/8/8/8/8/8/4K3 w", "a7a8", true},
    {"pawn captures onto the last row", "1n2k3/P7/8/8/8/8/8/4K3 w", "a7b8", true},
    {"pawn blocked on the last row", "n3k3/P7/8/8/8/8/8/4K3 w", "a7a8", false},
    {"black pawn onto the first row", "4k3/8/8/8/8/8/7p/K7 b", "h2h1", true},
};

TEST(IsValidMove, RuleTable)
{
    for (const RuleCase& c : RULE_CASES) {
        // All rows fail on the same source line, so the trace is what tells which rule, position
        // and move went wrong.
        SCOPED_TRACE(testing::Message() << c.what << ": " << c.fen << " " << c.move);
        const CBoard board = FromFen(c.fen);
        // A move that leaves its own king attacked is refused, so answering means looking at the
        // position after the move. The board that was asked must show no trace of that.
        const std::string before = Describe(board);
        EXPECT_EQ(Asks(board, Mv(c.move)), c.legal);
        EXPECT_EQ(Describe(board), before) << "the board asked was changed";
    }
}

// Every piece refuses moves that do not start on its own square, moves onto
// its own square, and destinations that name no square.
TEST(IsValidMove, OnlyMovesFromTheOwnSquareToAnotherSquare)
{
    // Holds every kind of piece as well as empty squares, and has castling and en passant
    // available, so the special moves are also tried from wrong origins.
    const CBoard board = FromFen("r3k2r/1pp5/2n1b3/3pP3/2B2q2/5N2/PP6/R3K2R w KQkq d6");
    const std::string before = Describe(board);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const CBasePiece& piece = *board.squares[x][y];
            // A square code has the row in its high hexadecimal digit and the column in its low
            // one: e2, column 4 and row 1, is 0x14.
            const unsigned char own = SquareCode(x, y);
            for (int from = 0; from < 64; ++from)
                for (int to = 0; to < 64; ++to) {
                    // The counters run through the squares row by row: 12 gives column 12 % 8 = 4
                    // and row 12 / 8 = 1, again e2.
                    const unsigned char f = SquareCode(from % 8, from / 8);
                    // Moves from the piece's own square are left out because some of them are
                    // legal here. The other 63 origins with 64 destinations each give 4032 moves
                    // that the piece must refuse.
                    if (f != own) {
                        EXPECT_FALSE(piece.IsValidMove(CMove(f, SquareCode(to % 8, to / 8))))
                            << piece.GetSymbol() << " on " << x << "," << y;
                    }
                }
            EXPECT_FALSE(piece.IsValidMove(CMove(own, own)));
            // A valid code has both digits from 0 to 7. 0x08 lies one column past h1, 0x80 one row
            // above a8, and 0x88 is out both ways. Such a destination has to be refused before it
            // is used as an index into the squares.
            for (unsigned char to : {0x08, 0x0f, 0x80, 0x88, 0xf0, 0xff})
                EXPECT_FALSE(piece.IsValidMove(CMove(own, to))) << piece.GetSymbol();
        }
    EXPECT_EQ(Describe(board), before);
}

// The right to take en passant lasts for one move. After g1f3 and h7h6 the pawns on e5 and d5
// stand exactly as before, so only the cleared double-step state of the black pawn can explain the
// second answer.
TEST(IsValidMove, EnPassantOnlyOnTheNextMove)
{
    CBoard board;
    for (const char* move : {"e2e4", "a7a6", "e4e5", "d7d5"})
        board.ApplyMove(Mv(move));
    EXPECT_TRUE(Asks(board, Mv("e5d6")));
    board.ApplyMove(Mv("g1f3"));
    board.ApplyMove(Mv("h7h6"));
    EXPECT_FALSE(Asks(board, Mv("e5d6")));
}

TEST(IsValidMove, NoCastlingOnceKingOrCastleHasMovedAndReturned)
{
    CBoard board = FromFen(CASTLES);
    // Both castles of the h column step out and come back. The position then looks untouched, and
    // the loss of the right rests on the moved flag that each castle keeps.
    for (const char* move : {"h1h2", "h8h7", "h2h1", "h7h8"})
        board.ApplyMove(Mv(move));
    EXPECT_FALSE(Asks(board, Mv("e1g1")));
    // The king and the castle on a1 have not moved yet: a castle that moved costs only the
    // castling on its own side.
    EXPECT_TRUE(Asks(board, Mv("e1c1")));
    EXPECT_FALSE(Asks(board, Mv("e8g8")));
    // Now the kings step out and return, which ends the long castling too, although the castles on
    // a1 and a8 never moved.
    for (const char* move : {"e1d1", "e8d8", "d1e1", "d8e8"})
        board.ApplyMove(Mv(move));
    EXPECT_FALSE(Asks(board, Mv("e1c1")));
    EXPECT_FALSE(Asks(board, Mv("e8c8")));
}

// An accepted castling, carried out, leaves king and castle on their squares.
TEST(IsValidMove, AcceptedCastlingCarriesOutAsCastling)
{
    // Castling is given as the king's move of two columns alone, so ApplyMove has to recognise it
    // and bring the castle from a1 to d1 itself.
    CBoard board = FromFen(CASTLES);
    ASSERT_TRUE(Asks(board, Mv("e1c1")));
    board.ApplyMove(Mv("e1c1"));
    // Dump shows the squares and not the flags. That suits this comparison, as the expected board
    // is set up directly in its final position and has no moves behind it.
    EXPECT_EQ(Dump(board), Dump(FromFen("r3k2r/8/8/8/8/8/8/2KR3R")));
}

}  // namespace

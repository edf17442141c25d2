/*
 * Plays moves on boards built from FEN text or the initial position, then checks pieces, flags and
 * emptied squares. ApplyMove carries out a move without judging whether it is legal, so many cases
 * use moves no game would allow. Castling, en passant and promotion are recognised from the piece
 * and its squares alone. Moves whose bytes name no square, or one square twice, must change
 * nothing. BrokenInvariant then confirms that the board is still consistent, and the turn stays as
 * it was because callers pass it on.
 */
#include "chess/board.h"

#include <gtest/gtest.h>

#include <random>

#include "chess/pieces.h"
#include "tests/chess/position.h"

namespace {

// Looks the piece up at the time of the call. After another move, call it again rather than keep
// the reference, since the square may then hold a different piece.
const CBasePiece& At(const CBoard& board, const char* square) { return PieceOn(board, Sq(square)); }

// Only for kings and castles: whatever is not a king is cast to CCastle unchecked, so another kind
// would be undefined behaviour.
bool Moved(const CBasePiece& piece)
{
    if (piece.GetKind() == KIND_KING)
        return static_cast<const CKing&>(piece).HasMoved();
    return static_cast<const CCastle&>(piece).HasMoved();
}

// Only for pawns; the cast is unchecked, so test the kind first.
bool Doubled(const CBasePiece& piece)
{
    return static_cast<const CPawn&>(piece).HasDoubleStepped();
}

TEST(ApplyMove, CaptureReplacesTheTargetAndLeavesAnEmptySquare)
{
    CBoard board = FromFen("4k3/8/8/3p4/8/2N5/8/4K3 w - -");
    // Kept to show that the same object travels to the new square, with its own x and y updated,
    // instead of being replaced by a copy. Square c3 is column 2, row 2.
    CBasePiece* knight = board.squares[2][2];
    board.ApplyMove(Mv("c3d5"));
    EXPECT_EQ(board.squares[3][4], knight);
    EXPECT_EQ(knight->x, 3);
    EXPECT_EQ(knight->y, 4);
    EXPECT_EQ(At(board, "c3").GetKind(), KIND_EMPTY);
    EXPECT_EQ(BrokenInvariant(board), "");
    EXPECT_EQ(board.turn, COLOUR_WHITE);  // the callers hand the turn over
}

// One castling move with where king and castle must end. Castling on the queen's side leaves three
// squares empty to check, on the king's side two, and a null pointer fills the gap.
struct CastlingCase {
    const char* move;
    const char* king;
    const char* castle;
    const char* emptied[3];
};

TEST(ApplyMove, CastlingMovesKingAndCastle)
{
    const CastlingCase cases[] = {
        {"e1g1", "g1", "f1", {"e1", "h1", nullptr}},
        {"e1c1", "c1", "d1", {"e1", "a1", "b1"}},
        {"e8g8", "g8", "f8", {"e8", "h8", nullptr}},
        {"e8c8", "c8", "d8", {"e8", "a8", "b8"}},
    };
    for (const CastlingCase& c : cases) {
        SCOPED_TRACE(c.move);
        // White is to move in all four cases, although two of the moves are black's; ApplyMove
        // doesn't look at the turn.
        CBoard board = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
        board.ApplyMove(Mv(c.move));
        EXPECT_EQ(At(board, c.king).GetKind(), KIND_KING);
        EXPECT_TRUE(Moved(At(board, c.king)));
        EXPECT_EQ(At(board, c.castle).GetKind(), KIND_CASTLE);
        // The castle counts as moved too, although the move names only the king's squares.
        EXPECT_TRUE(Moved(At(board, c.castle)));
        for (const char* square : c.emptied)
            if (square) {
                EXPECT_EQ(At(board, square).GetKind(), KIND_EMPTY) << square;
            }
        EXPECT_EQ(BrokenInvariant(board), "");
        // The other side's pieces are untouched.
        const char* otherCorner = c.move[1] == '1' ? "h8" : "h1";
        // The h-file castle of the side that did not move: for a move on row 1 this is h8,
        // otherwise h1.
        EXPECT_FALSE(Moved(At(board, otherCorner)));
    }
}

TEST(ApplyMove, EnPassantRemovesThePawnPassedBy)
{
    CBoard board;
    // The move a7a6 only fills black's turn, so that white's pawn can reach e5 before d7d5 passes
    // it.
    for (const char* move : {"e2e4", "a7a6", "e4e5", "d7d5"})
        board.ApplyMove(Mv(move));
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (board.squares[x][y]->GetKind() == KIND_PAWN) {
                // Only the pawn on d5 (column 3, row 4) carries the flag. The white pawn also made
                // a double step, but later moves cleared its flag.
                EXPECT_EQ(Doubled(*board.squares[x][y]), x == 3 && y == 4) << x << "," << y;
            }
    // The target d6 is empty; the captured pawn stands beside the start square, on d5.
    board.ApplyMove(Mv("e5d6"));
    EXPECT_EQ(At(board, "d5").GetKind(), KIND_EMPTY);
    EXPECT_EQ(At(board, "d6").GetSymbol(), 'P');
    EXPECT_EQ(BrokenInvariant(board), "");
}

TEST(ApplyMove, DoubleStepFlagLastsOneMove)
{
    CBoard board;
    board.ApplyMove(Mv("d2d4"));
    EXPECT_TRUE(Doubled(At(board, "d4")));
    // Any later move clears the flag, here one by a knight on the other side of the board.
    board.ApplyMove(Mv("g8f6"));
    EXPECT_FALSE(Doubled(At(board, "d4")));
}

// The value put in the board's promotion field and the kind that must appear. Knight, bishop,
// castle and queen are honoured; anything else, even a number that is no kind, gives a queen.
struct PromotionCase {
    int promotion;
    int kind;
};

TEST(ApplyMove, PromotionFollowsTheBoardsKind)
{
    const PromotionCase cases[] = {
        {KIND_KNIGHT, KIND_KNIGHT}, {KIND_BISHOP, KIND_BISHOP}, {KIND_CASTLE, KIND_CASTLE},
        {KIND_QUEEN, KIND_QUEEN},   {KIND_PAWN, KIND_QUEEN},    {KIND_KING, KIND_QUEEN},
        {KIND_EMPTY, KIND_QUEEN},   {-1, KIND_QUEEN},           {1000, KIND_QUEEN},
    };
    for (const PromotionCase& c : cases) {
        // One promotion for each colour, white on row 8 and black on row 1.
        for (const char* move : {"a7a8", "b2b1"}) {
            SCOPED_TRACE(testing::Message() << "promotion " << c.promotion << " " << move);
            CBoard board = FromFen("4k3/P7/8/8/8/8/1p6/4K3 w - -");
            // Must be set before the move, since ApplyMove reads it while promoting.
            board.promotion = c.promotion;
            board.ApplyMove(Mv(move));
            // Skips the start square: "a7a8" + 2 is "a8".
            const CBasePiece& piece = At(board, move + 2);
            EXPECT_EQ(piece.GetKind(), c.kind);
            EXPECT_EQ(piece.colour, move[0] == 'a' ? COLOUR_WHITE : COLOUR_BLACK);
            // A castle made by promotion counts as already moved, although it has just appeared.
            if (c.kind == KIND_CASTLE) {
                EXPECT_TRUE(Moved(piece));
            }
            // Only the first two characters are read as a square, so the whole move text names its
            // start.
            EXPECT_EQ(At(board, move).GetKind(), KIND_EMPTY);
            EXPECT_EQ(board.pending, nullptr);
            EXPECT_EQ(BrokenInvariant(board), "");
        }
    }
}

// What counts is the row the pawn leaves, not the one it reaches: from d7 a white pawn is promoted
// even when it goes backwards to d6 or sideways to a7.
TEST(ApplyMove, PromotionHappensWhateverTheDestination)
{
    // A capture onto the last row, and moves that stay short of it.
    for (const char* move : {"d7e8", "d7d6", "d7a7"}) {
        SCOPED_TRACE(move);
        CBoard board = FromFen("k3n3/3P4/8/8/8/8/8/K7 w - -");
        board.ApplyMove(Mv(move));
        EXPECT_EQ(At(board, move + 2).GetSymbol(), 'Q');
        EXPECT_EQ(BrokenInvariant(board), "");
    }
}

// Moves whose bytes name no square, or the same square twice, must leave the
// position exactly as it was: not even the pawn flags may change.
TEST(ApplyMove, MovesNamingNoSquareOrOneSquareAreIgnored)
{
    // Each byte holds row and column in four bits each, and both must be below 8. So 0x0c fails on
    // column 12 and 0x84 on row 8, while 0x04 to 0x04 is a valid square named twice.
    const CMove moves[] = {
        CMove(0x04, 0x0c), CMove(0x04, 0x84), CMove(0x08, 0x00), CMove(0x80, 0x00),
        CMove(0xff, 0xff), CMove(0x34, 0x3f), CMove(0x14, 0xf4), CMove(0x04, 0x04),
        CMove(0x34, 0x34), CMove(0x00, 0x00), CMove(0x77, 0x77),
    };
    for (const CMove& m : moves) {
        // The casts make the bytes print as hex numbers; an unsigned char would be written as a
        // character.
        SCOPED_TRACE(testing::Message() << std::hex << (int)m.from << "->" << (int)m.to);
        // The e3 field marks the pawn on e4 as having just made a double step. If an ignored move
        // still cleared the flags, the two descriptions would differ.
        CBoard board = FromFen("r3k2r/8/8/8/4P3/8/8/R3K2R b KQkq e3");
        const std::string before = Describe(board);
        board.ApplyMove(m);
        EXPECT_EQ(Describe(board), before);
        EXPECT_EQ(BrokenInvariant(board), "");
    }
}

struct KingMoveCase {
    const char* fen;
    const char* move;
    const char* after;  // the expected pieces
};

// A two-column king move brings the castle along only from column 4, on the
// king's row, with a castle in the corner; otherwise the king moves alone.
TEST(ApplyMove, TwoColumnKingMovesTakeTheCastleOnlyFromColumnFour)
{
    // In the first case the king starts on column 5, so it simply takes its own castle on h1. In
    // the last, black's castle on h1 is brought to f1 by white's king: the castle's colour is not
    // checked.
    const KingMoveCase cases[] = {
        {"4k3/8/8/8/8/8/8/5K1R w - -", "f1h1", "4k3/8/8/8/8/8/8/7K"},
        {"4k3/8/8/8/8/8/8/R2K4 w - -", "d1b1", "4k3/8/8/8/8/8/8/RK6"},
        {"4k3/8/8/8/8/8/8/4K1NR w - -", "e1g1", "4k3/8/8/8/8/8/8/5RK1"},
        {"4k3/8/8/8/8/8/8/Nn2K3 w - -", "e1c1", "4k3/8/8/8/8/8/8/NnK5"},
        {"4k3/8/8/8/8/8/8/4K2N w - -", "e1g1", "4k3/8/8/8/8/8/8/6KN"},
        {"4k3/8/8/8/8/8/8/4K2R w K -", "e1g2", "4k3/8/8/8/8/8/6K1/7R"},
        {"4k2r/8/8/8/8/8/8/4K3 w - -", "e8g8", "5rk1/8/8/8/8/8/8/4K3"},
        {"4k3/8/8/8/8/8/8/1R2K2r w - -", "e1g1", "4k3/8/8/8/8/8/8/1R3rK1"},
    };
    for (const KingMoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fen << " " << c.move);
        CBoard board = FromFen(c.fen);
        board.ApplyMove(Mv(c.move));
        EXPECT_EQ(BrokenInvariant(board), "");
        EXPECT_EQ(Dump(board), Dump(FromFen(c.after)));
    }
}

// Every pair of bytes keeps the board sound, whatever sits on the squares.
TEST(ApplyMove, AnyBytesKeepTheBoardSound)
{
    // A fixed seed repeats the same moves on every run with the same library, so a failing move
    // number can be found again.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> square(0, 63);
    CBoard board;
    for (int i = 0; i < 4000; ++i) {
        // Captures thin out the board, so it is set up anew every 200 moves, 20 times in all.
        if (i % 200 == 0)
            board = CBoard();
        board.promotion = byte(random) % 8;
        CMove m;
        if (i % 2 == 0) {
            // Only 64 of the 256 byte values name a square, so about one pair in 16 has both on
            // the board. The rest test that bad bytes are ignored.
            m = CMove((unsigned char)byte(random), (unsigned char)byte(random));
        } else {  // mostly squares of the board, so pieces really move
            const int from = square(random), to = square(random);
            // Square 28, for example, becomes column 4, row 3, code 0x34.
            m = CMove(SquareCode(from % 8, from / 8), SquareCode(to % 8, to / 8));
        }
        board.ApplyMove(m);
        // Stops at the first broken board, because later moves would only build on the damage.
        ASSERT_EQ(BrokenInvariant(board), "") << "move " << i;
        // The answers don't matter. The calls must merely cope with any position, including one
        // whose king has been captured.
        board.IsInCheck(COLOUR_WHITE);
        board.IsInCheck(COLOUR_BLACK);
    }
}

TEST(ApplyMove, MovesPiecesWithoutJudgingColourOrTurn)
{
    CBoard board;
    board.ApplyMove(Mv("e7e5"));  // black moves on white's turn
    // The empty square replaces the pawn on e2 as a capturing piece would, so the pawn is gone
    // afterwards.
    board.ApplyMove(Mv("e4e2"));  // an empty square "moves" onto a pawn
    board.ApplyMove(Mv("d1d8"));  // the queen takes the queen through pieces
    EXPECT_EQ(At(board, "e5").GetSymbol(), 'p');
    EXPECT_EQ(At(board, "e2").GetKind(), KIND_EMPTY);
    EXPECT_EQ(At(board, "d8").GetSymbol(), 'Q');
    EXPECT_EQ(BrokenInvariant(board), "");
}

}  // namespace

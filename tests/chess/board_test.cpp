/*
 * Checks the board as a value: its starting position, clones of single pieces, and copies and
 * assignments of whole boards. Most tests compare text: Dump shows the squares, and a Describe
 * string taken before an operation is compared with one taken after it. BrokenInvariant returns an
 * empty string for a consistent board. Squares are indexed column first, with y = 0 as White's
 * back row, and an empty square holds a CEmpty object, so it is cloned and copied like a piece.
 */
#include "chess/board.h"

#include <gtest/gtest.h>

#include <memory>

#include "chess/pieces.h"
#include "tests/chess/position.h"

namespace {

// The first line is row y = 7, and capitals are white. An empty square prints as '*' where x + y
// is even and as a blank otherwise: row y = 5 starts with a blank, as 0 + 5 is odd.
const char* const INITIAL_DUMP =
    "\\board{rnbqkbnr}\n"
    "      {pppppppp}\n"
    "      { * * * *}\n"
    "      {* * * * }\n"
    "      { * * * *}\n"
    "      {* * * * }\n"
    "      {PPPPPPPP}\n"
    "      {RNBQKBNR}\n";

TEST(Board, NewBoardDumpsTheInitialPosition)
{
    const CBoard board;
    EXPECT_EQ(Dump(board), INITIAL_DUMP);
    EXPECT_EQ(BrokenInvariant(board), "");
    EXPECT_EQ(board.turn, COLOUR_WHITE);
    EXPECT_EQ(board.promotion, KIND_QUEEN);
}

TEST(Board, NewBoardHasNothingMovedAndNoCheck)
{
    const CBoard board;
    for (int y : {0, 7}) {
        // These casts are unchecked. They rely on castles in the corners and kings in column 4,
        // which the dump test above establishes.
        EXPECT_FALSE(static_cast<CCastle*>(board.squares[0][y])->HasMoved());
        EXPECT_FALSE(static_cast<CCastle*>(board.squares[7][y])->HasMoved());
        EXPECT_FALSE(static_cast<CKing*>(board.squares[4][y])->HasMoved());
    }
    for (int x = 0; x < 8; ++x)
        for (int y : {1, 6}) {
            // Must be fatal: on any other kind of piece the cast in the next line would be
            // undefined.
            ASSERT_EQ(board.squares[x][y]->GetKind(), KIND_PAWN);
            EXPECT_FALSE(static_cast<CPawn*>(board.squares[x][y])->HasDoubleStepped());
            EXPECT_EQ(board.squares[x][y]->colour, y == 1 ? COLOUR_WHITE : COLOUR_BLACK);
        }
    EXPECT_FALSE(board.IsInCheck(COLOUR_WHITE));
    EXPECT_FALSE(board.IsInCheck(COLOUR_BLACK));
}

struct PieceCase {
    const char* name;
    CBasePiece* piece;  // owned by the test; detached
    char letter;
    int kind;
};

TEST(Board, LettersKindsAndDetachedClones)
{
    CPawn* pawn = new CPawn(nullptr, 3, 4, COLOUR_BLACK);
    pawn->SetDoubleStepped(true);
    const PieceCase cases[] = {
        {"empty even", new CEmpty(nullptr, 2, 4), '*', KIND_EMPTY},
        {"empty odd", new CEmpty(nullptr, 2, 3), ' ', KIND_EMPTY},
        {"white pawn", new CPawn(nullptr, 1, 1, COLOUR_WHITE), 'P', KIND_PAWN},
        {"black pawn", pawn, 'p', KIND_PAWN},
        {"knight", new CKnight(nullptr, 6, 7, COLOUR_BLACK), 'n', KIND_KNIGHT},
        {"bishop", new CBishop(nullptr, 2, 0, COLOUR_WHITE), 'B', KIND_BISHOP},
        {"castle", new CCastle(nullptr, 0, 7, COLOUR_BLACK, true), 'r', KIND_CASTLE},
        {"queen", new CQueen(nullptr, 3, 0, COLOUR_WHITE), 'Q', KIND_QUEEN},
        {"king", new CKing(nullptr, 4, 0, COLOUR_WHITE, true), 'K', KIND_KING},
    };
    CBoard board;  // only named by the originals, so the clone must drop it
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes over the raw pointer from the table, so each piece is freed at the end of its
        // round. The board named in the next line does not hold the piece in its squares and will
        // not delete it.
        std::unique_ptr<CBasePiece> original(c.piece);
        original->board = &board;
        std::unique_ptr<CBasePiece> copy(original->Clone(nullptr));
        EXPECT_EQ(original->GetSymbol(), c.letter);
        EXPECT_EQ(original->GetKind(), c.kind);
        EXPECT_EQ(copy->GetSymbol(), c.letter);
        EXPECT_EQ(copy->GetKind(), c.kind);
        EXPECT_EQ(copy->x, original->x);
        EXPECT_EQ(copy->y, original->y);
        EXPECT_EQ(copy->colour, original->colour);
        EXPECT_EQ(copy->board, nullptr);
    }
}

TEST(Board, ClonesKeepTheirFlags)
{
    CPawn pawn(nullptr, 0, 3, COLOUR_WHITE);
    // The flags in this test are all set, because a clone that lost one would fall back to the
    // unset state of a new piece.
    pawn.SetDoubleStepped(true);
    CCastle castle(nullptr, 7, 0, COLOUR_WHITE, true);
    CKing king(nullptr, 4, 7, COLOUR_BLACK, true);
    std::unique_ptr<CBasePiece> pawnCopy(pawn.Clone(nullptr));
    std::unique_ptr<CBasePiece> castleCopy(castle.Clone(nullptr));
    std::unique_ptr<CBasePiece> kingCopy(king.Clone(nullptr));
    EXPECT_TRUE(static_cast<CPawn&>(*pawnCopy).HasDoubleStepped());
    EXPECT_TRUE(static_cast<CCastle&>(*castleCopy).HasMoved());
    EXPECT_TRUE(static_cast<CKing&>(*kingCopy).HasMoved());
    CEmpty empty(nullptr, 1, 1);
    std::unique_ptr<CBasePiece> emptyCopy(empty.Clone(nullptr));
    EXPECT_EQ(emptyCopy->colour, COLOUR_NONE);
}

TEST(Board, DeepCopyIsIndependent)
{
    CBoard source = FromFen("r3k2r/8/8/8/8/8/4P3/R3K2R w KQkq -");
    source.promotion = KIND_BISHOP;
    const std::string before = Describe(source);
    CBoard copy(source);
    EXPECT_EQ(Describe(copy), before);
    EXPECT_EQ(BrokenInvariant(copy), "");
    // A shared piece would be deleted by both boards, so all 64 pointers must differ, empty
    // squares included.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_NE(copy.squares[x][y], source.squares[x][y]);

    copy.ApplyMove(Mv("e2e4"));  // sets a pawn flag on the copy only
    copy.ApplyMove(Mv("e1g1"));  // moves king and castle, sets their flags
    copy.turn = COLOUR_BLACK;
    copy.promotion = KIND_KNIGHT;
    EXPECT_EQ(Describe(source), before);
    EXPECT_EQ(BrokenInvariant(source), "");
    EXPECT_EQ(BrokenInvariant(copy), "");
}

TEST(Board, AssignmentReplacesEveryPieceAndCopiesTurnAndPromotion)
{
    CBoard source = FromFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3");
    // A new board has KIND_QUEEN here and White to move. The source differs in both, so an
    // assignment that skipped either field would be noticed.
    source.promotion = KIND_CASTLE;
    CBoard target;
    // Leaves a knight on f3 that the source lacks, so a piece surviving the assignment would show.
    target.ApplyMove(Mv("g1f3"));
    CBoard& result = (target = source);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(Describe(target), Describe(source));
    EXPECT_EQ(BrokenInvariant(target), "");
    EXPECT_EQ(target.turn, COLOUR_BLACK);
    EXPECT_EQ(target.promotion, KIND_CASTLE);
}

TEST(Board, SelfAssignmentKeepsThePosition)
{
    CBoard board;
    board.ApplyMove(Mv("d2d4"));
    const std::string before = Describe(board);
    // Source and target are one object here: deleting the target's pieces before copying would
    // destroy the very pieces to be copied.
    CBoard& alias = board;
    board = alias;
    EXPECT_EQ(Describe(board), before);
    EXPECT_EQ(BrokenInvariant(board), "");
}

}  // namespace

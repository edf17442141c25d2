/*
 * Checks how a position that forced moves have made impossible in chess is recognised and
 * described. A table gives for each position the reason and the side at fault; the same answers
 * must come from NoLongerChessReason, from the ending that FindNoLongerChess fills in, and from
 * that ending's text. A second test reaches such a position by a move instead of a FEN.
 */
#include "game/endings.h"

#include <gtest/gtest.h>

#include "tests/chess/position.h"

namespace {

// The side at fault in a check is the one whose king is attacked while the other is to move: with
// Black's castle on h1 and White's king on e1, White to move is ordinary chess and Black to move
// is not.
TEST(NoLongerChess, KingsChecksAndPawnsOnTheEdgeRows)
{
    const struct {
        const char* fen;
        const char* reason;  // empty: a position of chess
        int side;            // at fault
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "", COLOUR_NONE},
        {"4k3/8/8/8/8/8/8/4K2r w - -", "", COLOUR_NONE},  // the side to move may be in check
        {"4k3/8/8/8/8/8/8/4K2r b - -", "white is in check although it is black's turn",
         COLOUR_WHITE},
        {"4k2R/8/8/8/8/8/8/4K3 w - -", "black is in check although it is white's turn",
         COLOUR_BLACK},
        {"4k3/8/8/8/8/8/8/4Q3 b - -", "white has no king", COLOUR_WHITE},
        {"8/8/8/8/8/8/8/4K3 w - -", "black has no king", COLOUR_BLACK},
        {"4k3/8/8/8/8/8/8/K3K3 w - -", "white has 2 kings", COLOUR_WHITE},
        {"k3k3/8/8/8/8/8/8/k3K3 w - -", "black has 3 kings", COLOUR_BLACK},
        {"4k3/8/8/8/8/8/8/4K2P w - -", "a white pawn stands on h1, on the first or last row",
         COLOUR_WHITE},
        {"p3k3/8/8/8/8/8/8/4K3 w - -", "a black pawn stands on a8, on the first or last row",
         COLOUR_BLACK},
        // Several faults: the kings first, then the pawns, then the check.
        {"p7/8/8/8/8/8/8/4K2r b - -", "black has no king", COLOUR_BLACK},
        {"p3k3/8/8/8/8/8/8/4K2r b - -", "a black pawn stands on a8, on the first or last row",
         COLOUR_BLACK},
    };
    for (const auto& c : cases) {
        const CBoard board = FromFen(c.fen);
        int side = -1;
        EXPECT_EQ(c.reason, NoLongerChessReason(board, &side)) << c.fen;
        EXPECT_EQ(c.side, side) << c.fen;
        CEnding ending;
        EXPECT_EQ(*c.reason != '\0', FindNoLongerChess(board, ending)) << c.fen;
        // For a position of chess no ending was found, so there is none to look at.
        if (*c.reason == '\0')
            continue;
        EXPECT_EQ(EEnding::kNoLongerChess, ending.kind) << c.fen;
        EXPECT_EQ(c.side, ending.colour) << c.fen;
        EXPECT_EQ(std::string("No longer chess: ") + c.reason + ".", EndingText(ending)) << c.fen;
    }
}

TEST(NoLongerChess, AForcedMoveThatTakesAKing)
{
    CBoard board;
    board.ApplyMove(Mv("d1e8"));  // forced: the queen takes the king
    // The turn is set by hand so that the position is Black's to play, as after a move by White.
    // The missing king is reported before any question of check arises.
    board.turn = COLOUR_BLACK;
    EXPECT_EQ("black has no king", NoLongerChessReason(board));
}

}  // namespace

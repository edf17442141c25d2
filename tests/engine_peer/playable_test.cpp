/*
 * Checks the text UnplayableReason returns: empty for a position the engine can play, otherwise a
 * sentence naming what rules it out. The boards come from FEN strings or, for a king captured in
 * play, from a move applied to a fresh board.
 */
#include "programs/engine_peer/playable.h"

#include <gtest/gtest.h>

#include "tests/chess/position.h"

namespace {

TEST(UnplayableReason, KingsChecksAndPawnsOnTheEdgeRows)
{
    // The letter after the rows is the side to move: the same rook check on e1 passes with w and
    // is refused with b.
    const struct {
        const char* fen;
        const char* reason;  // empty: the engine can play it
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", ""},
        {"4k3/8/8/8/8/8/8/4K2r w - -", ""},  // the side to move may be in check
        {"4k3/8/8/8/8/8/8/4K2r b - -", "white is in check although it is black's turn"},
        {"4k2R/8/8/8/8/8/8/4K3 w - -", "black is in check although it is white's turn"},
        {"4k3/8/8/8/8/8/8/4Q3 b - -", "white has no king"},
        {"8/8/8/8/8/8/8/4K3 w - -", "black has no king"},
        {"4k3/8/8/8/8/8/8/K3K3 w - -", "white has 2 kings"},
        {"4k3/8/8/8/8/8/8/4K2P w - -", "a white pawn stands on h1, on the first or last row"},
        {"p3k3/8/8/8/8/8/8/4K3 w - -", "a black pawn stands on a8, on the first or last row"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reason, UnplayableReason(FromFen(c.fen))) << c.fen;
}

TEST(UnplayableReason, AForcedMoveThatTakesAKing)
{
    CBoard board;
    board.ApplyMove(Mv("d1e8"));  // forced: the queen takes the king
    board.turn = COLOUR_BLACK;
    EXPECT_EQ("black has no king", UnplayableReason(board));
}

}  // namespace

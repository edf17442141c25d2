/*
 * Checks what happens when a side's time runs out: the other side wins only if its material could
 * still give mate, otherwise the game is drawn. The first table asks CouldCheckmate about both
 * colours of one position, the second passes a position and the flagged side through JudgeFlagFall
 * to the announced line and the result. Positions are FENs cut to the pieces and the side to move.
 */
#include "game/flag_fall.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/chess/position.h"

namespace {

// Who could still mate, by material. Squares: c1, e1, f8 and h6 are dark,
// f1, c8 and d3 light.
struct CMaterial {
    const char* name;
    const char* fen;
    bool whiteCould;
    bool blackCould;
};

// "Could" means that some play leads to mate, not that mate can be forced: two knights against a
// lone king count, though they cannot force it. A queen, castle or pawn is enough by itself, a
// single knight or bishop only when the other side has suitable men. Bishops that all stand on one
// colour never suffice among themselves: c1 against f8, both dark, gives false for both sides,
// while c1 against c8 gives true for both.
const CMaterial MATERIALS[] = {
    {"kings alone", "4k3/8/8/8/8/8/8/4K3 w", false, false},
    {"a queen", "4k3/8/8/8/8/8/8/3QK3 w", true, false},
    {"a castle", "4k3/8/8/8/8/8/8/R3K3 w", true, false},
    {"a pawn", "4k3/8/8/8/8/8/4P3/4K3 w", true, false},
    {"a knight against a lone king", "4k3/8/8/8/8/8/8/1N2K3 w", false, false},
    {"a bishop against a lone king", "4k3/8/8/8/8/8/8/2B1K3 w", false, false},
    {"a lone king against every piece", "rnbqkbnr/pppppppp/8/8/8/8/8/4K3 w", false, true},
    // The flagged side's men can hem its own king in.
    {"a knight against a pawn", "4k3/p7/8/8/8/8/8/1N2K3 w", true, true},
    {"a knight against a knight", "1n2k3/8/8/8/8/8/8/1N2K3 w", true, true},
    {"a knight against a bishop", "4kb2/8/8/8/8/8/8/1N2K3 w", true, true},
    {"a knight against a castle", "r3k3/8/8/8/8/8/8/1N2K3 w", true, true},
    {"a bishop against a pawn", "4k3/p7/8/8/8/8/8/2B1K3 w", true, true},
    {"bishops of one colour, one each", "4kb2/8/8/8/8/8/8/2B1K3 w", false, false},
    {"bishops of opposite colours, one each", "2b1k3/8/8/8/8/8/8/2B1K3 w", true, true},
    {"two bishops of one colour against a lone king", "4k3/8/8/8/8/8/8/2B1B1K1 w", false, false},
    {"two bishops of one colour against one of that colour", "4k3/8/7b/8/8/8/8/2B1B1K1 w", false,
     false},
    {"two bishops of one colour against one of the other", "4k3/8/8/8/8/3b4/8/2B1B1K1 w", true,
     true},
    {"two bishops of one colour against a knight", "1n2k3/8/8/8/8/8/8/2B1B1K1 w", true, true},
    {"bishops of both colours against a lone king", "4k3/8/8/8/8/8/8/2B1KB2 w", true, false},
    {"two knights against a lone king", "4k3/8/8/8/8/8/8/1N2K1N1 w", true, false},
    {"a bishop and a knight against a lone king", "4k3/8/8/8/8/8/8/1NB1K3 w", true, false},
    {"a knight and bishops of one colour", "4kb2/8/8/8/8/8/8/1NB1K3 w", true, true},
};

class FlagFallMaterial : public testing::TestWithParam<CMaterial> {};

// Each board is asked about twice, since the answer for one colour depends on the men of both:
// White's knight gives false against a lone king but true once Black has a pawn on a7.
TEST_P(FlagFallMaterial, WhoCouldMate)
{
    const CMaterial& m = GetParam();
    const CBoard board = FromFen(m.fen);
    EXPECT_EQ(CouldCheckmate(board, COLOUR_WHITE), m.whiteCould) << m.name;
    EXPECT_EQ(CouldCheckmate(board, COLOUR_BLACK), m.blackCould) << m.name;
}

INSTANTIATE_TEST_SUITE_P(Materials, FlagFallMaterial, testing::ValuesIn(MATERIALS));

// The line and the result of each side's flag falling.
struct CAnnouncement {
    const char* fen;
    int flagged;
    const char* text;
    const char* result;
};

// The same position is judged with either flag down to show that the opponent's chances decide.
// With White's queen against a lone king, White's flag gives a draw, as Black has nothing to mate
// with, and Black's flag gives 1-0. The flagged side need not be the side to move: several rows
// have White to move and Black's flag down.
const CAnnouncement ANNOUNCEMENTS[] = {
    {"4k3/8/8/8/8/8/8/3QK3 w", COLOUR_WHITE,
     "White's time is up, but black cannot checkmate: the game is drawn.", "1/2-1/2"},
    {"4k3/8/8/8/8/8/8/3QK3 w", COLOUR_BLACK, "Black's time is up: white wins.", "1-0"},
    {"4k3/p7/8/8/8/8/8/1N2K3 w", COLOUR_WHITE, "White's time is up: black wins.", "0-1"},
    {"4k3/p7/8/8/8/8/8/1N2K3 w", COLOUR_BLACK, "Black's time is up: white wins.", "1-0"},
    {"4k3/8/8/8/8/8/8/1N2K3 b", COLOUR_BLACK,
     "Black's time is up, but white cannot checkmate: the game is drawn.", "1/2-1/2"},
    {"4k2q/8/8/8/8/8/8/4K3 w", COLOUR_BLACK,
     "Black's time is up, but white cannot checkmate: the game is drawn.", "1/2-1/2"},
    {"4k2q/8/8/8/8/8/8/4K3 w", COLOUR_WHITE, "White's time is up: black wins.", "0-1"},
    {"4kb2/8/8/8/8/8/8/2B1K3 w", COLOUR_WHITE,
     "White's time is up, but black cannot checkmate: the game is drawn.", "1/2-1/2"},
};

class FlagFallAnnouncement : public testing::TestWithParam<CAnnouncement> {};

TEST_P(FlagFallAnnouncement, LineAndResult)
{
    const CAnnouncement& a = GetParam();
    // The trace adds the position to the message of each check below that fails, as the rows have
    // no name.
    SCOPED_TRACE(a.fen);
    const CFlagFall fall = JudgeFlagFall(FromFen(a.fen), a.flagged);
    EXPECT_EQ(fall.flagged, a.flagged);
    EXPECT_EQ(FlagFallText(fall), a.text);
    // Both sides are C strings here, so STREQ compares their characters where EXPECT_EQ would
    // compare the pointers.
    EXPECT_STREQ(FlagFallResult(fall), a.result);
}

INSTANTIATE_TEST_SUITE_P(Positions, FlagFallAnnouncement, testing::ValuesIn(ANNOUNCEMENTS));

}  // namespace

#include "chess/piece_letters.h"

#include <gtest/gtest.h>

namespace {

// The letters both ways: each kind's letter for each side, read back as
// that kind for that side only.
TEST(PieceLetters, EachKindHasOneLetterASide)
{
    const struct {
        int kind;
        char white;
        char black;
    } rows[] = {
        {KIND_PAWN, 'P', 'p'},   {KIND_KNIGHT, 'N', 'n'}, {KIND_BISHOP, 'B', 'b'},
        {KIND_CASTLE, 'R', 'r'}, {KIND_QUEEN, 'Q', 'q'},  {KIND_KING, 'K', 'k'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.white);
        EXPECT_EQ(PieceLetter(row.kind, COLOUR_WHITE), row.white);
        EXPECT_EQ(PieceLetter(row.kind, COLOUR_BLACK), row.black);
        EXPECT_EQ(KindOfPieceLetter(row.white, COLOUR_WHITE), row.kind);
        EXPECT_EQ(KindOfPieceLetter(row.black, COLOUR_BLACK), row.kind);
        EXPECT_EQ(KindOfPieceLetter(row.black, COLOUR_WHITE), -1);
        EXPECT_EQ(KindOfPieceLetter(row.white, COLOUR_BLACK), -1);
        // Any colour but white is black.
        EXPECT_EQ(PieceLetter(row.kind, 7), row.black);
        EXPECT_EQ(KindOfPieceLetter(row.black, -1), row.kind);
    }
}

TEST(PieceLetters, OtherCharactersNameNoKind)
{
    for (char c : {'\0', '*', ' ', 'x', 'E', 'e', '1'}) {
        EXPECT_EQ(KindOfPieceLetter(c, COLOUR_WHITE), -1) << (int)c;
        EXPECT_EQ(KindOfPieceLetter(c, COLOUR_BLACK), -1) << (int)c;
    }
}

}  // namespace

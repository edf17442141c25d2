/*
 * Checks which moves count as promotions, judged by the pawn's side and starting row, and that
 * piece choices outside the three kept kinds become a queen.
 */
#include "chess/promotion.h"

#include <gtest/gtest.h>

#include "tests/chess/position.h"

namespace {

TEST(IsPromotion, APawnOnTheRowBeforeItsLast)
{
    const CBoard board = FromFen("4k3/P5Np/8/8/8/8/p6P/4K3 w - -");
    // White is to move here, yet a2a1 below counts as well: the turn plays no part.
    EXPECT_TRUE(IsPromotion(board, Mv("a7a8")));
    EXPECT_TRUE(IsPromotion(board, Mv("a7b5")));  // wherever it goes
    EXPECT_TRUE(IsPromotion(board, Mv("a2a1")));
    // The h-pawns stand on their own first rows, so the row alone does not decide.
    EXPECT_FALSE(IsPromotion(board, Mv("h7h6")));
    EXPECT_FALSE(IsPromotion(board, Mv("h2h3")));
    EXPECT_FALSE(IsPromotion(board, Mv("e1e2")));
    EXPECT_FALSE(IsPromotion(board, Mv("g7e8")));  // a knight on the same row
    EXPECT_FALSE(IsPromotion(board, CMove(0x98, 0x77)));
    EXPECT_FALSE(IsPromotion(board, CMove(Sq("a7"), 0x78)));
    EXPECT_FALSE(IsPromotion(board, Mv("a7a7")));
}

TEST(PromotedKind, OnlyKnightBishopAndCastleAreKept)
{
    EXPECT_EQ(KIND_KNIGHT, PromotedKind(1));
    EXPECT_EQ(KIND_BISHOP, PromotedKind(2));
    EXPECT_EQ(KIND_CASTLE, PromotedKind(3));
    for (int other : {4, 0, 5, 6, -1, 1000})
        EXPECT_EQ(KIND_QUEEN, PromotedKind(other)) << other;
}

}  // namespace

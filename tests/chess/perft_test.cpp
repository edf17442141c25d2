#include "tools/perft/perft.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/chess/position.h"

namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    uint64_t leaves;
};

// Published counts, used only where no promotion happens within the depth
// (the counts assume four promotion kinds, this model makes one); the test
// checks that premise too.
const PerftCase CASES[] = {
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1, 20},
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 2, 400},
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3, 8902},
    // Castling both ways for both sides, en passant, pins.
    {"castling_and_pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 1,
     48},
    {"castling_and_pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 2,
     2039},
    {"castling_and_pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3,
     97862},
    // Rank pins on the kings, discovered checks, en passant out of check.
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 1, 14},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 2, 191},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3, 2812},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 1, 46},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 2, 2079},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3, 89890},
};

void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.fen << " depth " << c.depth; }

class PublishedPerft : public testing::TestWithParam<PerftCase> {};

TEST_P(PublishedPerft, Counts)
{
    const PerftCase& c = GetParam();
    const CBoard board = FromFen(c.fen);
    const PerftCount count = Perft(board, c.depth);
    EXPECT_EQ(count.leaves, c.leaves);
    EXPECT_EQ(count.promotions, 0u);
}

// One test per case, so that the deeper ones run side by side.
INSTANTIATE_TEST_SUITE_P(Positions, PublishedPerft, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<PerftCase>& test) {
                             return std::string(test.param.name) + "_depth"
                                    + std::to_string(test.param.depth);
                         });

TEST(Perft, InitialPositionDepthFour)
{
    const CBoard board;
    EXPECT_EQ(Perft(board, 4).leaves, 197281u);
}

// One promotion kind only: a pawn on a7 with both kings boxed in has
// exactly the promotion, the king's moves and nothing else.
TEST(Perft, PromotionCountsOnce)
{
    const CBoard board = FromFen("8/P7/8/8/8/8/8/k1K5 w - -");
    const PerftCount count = Perft(board, 1);
    EXPECT_EQ(count.promotions, 1u);
    // a8 promotion, and the king's c2, d1, d2 (b1, b2 touch the black king).
    EXPECT_EQ(count.leaves, 4u);
}

TEST(Perft, DepthZeroIsOneLeaf) { EXPECT_EQ(Perft(CBoard(), 0).leaves, 1u); }

}  // namespace

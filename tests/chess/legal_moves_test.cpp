#include "chess/legal_moves.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notation/uci_move.h"
#include "tests/chess/position.h"

namespace {

std::vector<std::string> Names(const CBoard& board, int colour)
{
    std::vector<std::string> names;
    ForEachLegalMove(board, colour, [&](const CMove& m) { names.push_back(UciMoveText(m)); });
    return names;
}

TEST(ForEachLegalMove, VisitsEachLegalMoveOnceInSquareOrder)
{
    const std::vector<std::string> white = Names(CBoard(), COLOUR_WHITE);
    ASSERT_EQ(20u, white.size());
    EXPECT_EQ("b1a3", white.front());  // the knight on b1 is the first piece with a move
    EXPECT_EQ("h2h4", white.back());
    EXPECT_EQ(20u, Names(CBoard(), COLOUR_BLACK).size());  // whoever's turn it is
}

TEST(ForEachLegalMove, OnlyMovesThatLeaveTheKingSafe)
{
    // The white king in check from a castle on e8: only king moves off the
    // file and the block on the e-file count.
    const CBoard board = FromFen("4r2k/8/8/8/8/8/3B4/4K3 w - -");
    const std::vector<std::string> moves = Names(board, COLOUR_WHITE);
    EXPECT_EQ((std::vector<std::string>{"d2e3", "e1f1", "e1f2", "e1d1"}).size(), moves.size());
    for (const std::string& m : moves)
        EXPECT_TRUE(m == "d2e3" || m == "e1f1" || m == "e1f2" || m == "e1d1") << m;
}

TEST(ForEachLegalMove, AVisitReturningFalseStopsTheWalk)
{
    int visits = 0;
    ForEachLegalMove(CBoard(), COLOUR_WHITE, [&](const CMove&) { return ++visits < 3; });
    EXPECT_EQ(3, visits);
}

TEST(HasLegalMove, FalseForMateAndStalemateOnly)
{
    struct Case {
        const char* fen;
        int colour;
        bool has;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", COLOUR_WHITE, true},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", COLOUR_BLACK, false},  // stalemate
        {"7k/6Q1/6K1/8/8/8/8/8 b - -", COLOUR_BLACK, false},  // mate
        {"7k/8/6K1/8/8/8/8/6Q1 b - -", COLOUR_BLACK, true},   // free to move
        {"8/8/8/8/8/8/8/8 w - -", COLOUR_WHITE, false},       // no pieces at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.has, HasLegalMove(FromFen(c.fen), c.colour)) << c.fen;
}

}  // namespace

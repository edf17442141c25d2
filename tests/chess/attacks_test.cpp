/*
 * Compares the answer of CBoard::IsInCheck for both colours with a table of positions. FromFen
 * turns the text of a row into a board, which is then asked once per colour, so a row covers the
 * side that is threatened as well as the side that is not. A second test puts the same question to
 * a single piece through ThreatensKing.
 */
#include "chess/board.h"

#include <gtest/gtest.h>

#include "chess/pieces.h"
#include "tests/chess/position.h"

namespace {

struct CheckCase {
    const char* what;
    const char* fen;
    bool white;  // IsInCheck(COLOUR_WHITE)
    bool black;  // IsInCheck(COLOUR_BLACK)
};

TEST(IsInCheck, WhichPiecesReachTheKing)
{
    // Some neighbouring rows differ by one deciding piece: a bishop on a5 reaches e1 through b4,
    // c3 and d2, and a pawn on b4 turns that answer to false.
    const CheckCase cases[] = {
        {"new board", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false, false},
        {"castle on the row", "4k3/8/8/8/8/8/8/r3K3", true, false},
        {"castle on the column", "4k3/8/8/8/8/8/8/4K2R", false, false},
        {"castle up the column", "4k3/8/8/8/8/8/8/4R2K", false, true},
        {"castle blocked by own piece", "4k3/4n3/8/8/8/8/8/4R2K", false, false},
        {"castle blocked by enemy piece", "4k3/4N3/8/8/8/8/8/4R2K", false, false},
        {"bishop diagonal", "4k3/8/8/8/8/8/8/1b2K3", false, false},
        {"bishop reaches", "4k3/8/8/b7/8/8/8/4K3", true, false},
        {"bishop blocked", "4k3/8/8/b7/1P6/8/8/4K3", false, false},
        {"queen straight", "4k3/8/8/8/8/8/8/q3K3", true, false},
        {"queen diagonal far", "k7/8/8/8/8/8/8/7Q", false, true},
        {"knight over pieces", "4k3/8/8/8/8/2PPn3/2PPP3/2PKP3", true, false},
        {"knight elsewhere", "4k3/8/8/8/3n4/8/8/4K3", false, false},
        {"kings side by side", "8/8/8/8/8/8/3k4/4K3", true, true},
        {"white pawn left", "8/8/8/2k5/3P4/8/8/K7", false, true},
        {"white pawn right", "8/8/8/4k3/3P4/8/8/K7", false, true},
        {"white pawn straight ahead", "8/8/8/3k4/3P4/8/8/K7", false, false},
        {"white pawn backwards", "8/8/8/3P4/2k5/8/8/K7", false, false},
        {"black pawn forward", "k7/8/8/3p4/4K3/8/8/8", true, false},
        {"black pawn backwards", "k7/8/8/4K3/3p4/8/8/8", false, false},
        {"no kings", "8/8/8/3q4/8/8/8/8", false, false},
        {"own pieces never", "8/8/8/8/8/8/3QN3/4K3", false, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CBoard board = FromFen(c.fen);
        EXPECT_EQ(board.IsInCheck(COLOUR_WHITE), c.white);
        EXPECT_EQ(board.IsInCheck(COLOUR_BLACK), c.black);
        // COLOUR_NONE owns no king, so this holds even where both real colours are in check, as
        // with the adjacent kings.
        EXPECT_FALSE(board.IsInCheck(COLOUR_NONE));
    }
}

TEST(IsInCheck, OnlyTheKingLetterCounts)
{
    // A queen next to a black pawn and a black queen: no king, no check.
    const CBoard board = FromFen("8/8/8/8/8/2pqQ3/8/8");
    EXPECT_FALSE(board.IsInCheck(COLOUR_BLACK));
    // Column 4 and row 2, counted from zero, are e3, the white queen's square.
    EXPECT_FALSE(board.squares[4][2]->ThreatensKing(COLOUR_BLACK));
    EXPECT_FALSE(board.squares[4][2]->ThreatensKing(COLOUR_WHITE));
}

}  // namespace

#include "notation/fen.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notation/play_move.h"
#include "notation/uci_move.h"
#include "tests/chess/position.h"

namespace {

// Carries out moves as the two programs do. They are not checked, so a
// forced one is carried out like any other.
void Play(CBoard& board, CMoveClocks& clocks, const std::string& moves)
{
    std::istringstream words(moves);
    std::string text;
    while (words >> text) {
        CUciMove m;
        ASSERT_TRUE(ParseUciMove(text, m)) << text;
        PlayUciMove(board, clocks, m);
    }
}

struct FenCase {
    const char* name;
    const char* moves;  // from the initial position
    const char* fen;
};

// The FEN after each sequence; the en passant square is given after every
// double step, capture or not.
const FenCase GAMES[] = {
    {"initial", "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"white double step", "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"the move after it", "e2e4 g8f6",
     "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2"},
    {"black double step", "e2e4 c7c5",
     "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2"},
    {"en passant capture", "e2e4 a7a6 e4e5 d7d5 e5d6",
     "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
    {"white short castling", "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
     "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
    {"white long castling", "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1",
     "r3kbnr/pppqpppp/2n5/3p1b2/3P1B2/2N5/PPPQPPPP/2KR1BNR b kq - 7 5"},
    {"black short castling", "e2e4 e7e5 g1f3 g8f6 f1e2 f8e7 b1c3 e8g8",
     "rnbq1rk1/ppppbppp/5n2/4p3/4P3/2N2N2/PPPPBPPP/R1BQK2R w KQ - 6 5"},
    {"black long castling", "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
     "2kr1bnr/pppqpppp/2n5/3p1b2/3P1B2/2N5/PPPQPPPP/2KR1BNR w - - 8 6"},
    {"a castle that moved", "h2h4 a7a5 h1h3 a8a6",
     "1nbqkbnr/1ppppppp/r7/p7/7P/7R/PPPPPPP1/RNBQKBN1 w Qk - 2 3"},
    {"kings that moved and came back", "e2e4 e7e5 e1e2 e8e7 e2e1 e7e8",
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w - - 4 4"},
    {"under-promotion to a knight", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8n",
     "N2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR b KQk - 0 5"},
    // Forced moves, which no legality test has seen.
    {"forced queen over its pawn", "d1d3",
     "rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/RNB1KBNR b KQkq - 1 1"},
    {"forced king jump", "e1e3", "rnbqkbnr/pppppppp/8/8/8/4K3/PPPPPPPP/RNBQ1BNR b kq - 1 1"},
    {"forced capture of an own pawn", "d1d2",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPQPPPP/RNB1KBNR b KQkq - 0 1"},
    {"forced double step off the starting row", "e2e3 e7e6 e3e5",
     "rnbqkbnr/pppp1ppp/4p3/4P3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2"},
    {"forced double step over a piece", "g1f3 a7a6 f2f4",
     "rnbqkbnr/1ppppppp/p7/8/5P2/5N2/PPPPP1PP/RNBQKB1R b KQkq - 0 2"},
};

TEST(BuildFen, GamesFromTheInitialPosition)
{
    for (const FenCase& c : GAMES) {
        CBoard board;
        CMoveClocks clocks;
        Play(board, clocks, c.moves);
        EXPECT_EQ(c.fen, BuildFen(board, clocks)) << c.name;
    }
}

TEST(BuildFen, BlackUnderPromotions)
{
    CBoard board = FromFen("4k3/8/8/8/8/8/p6p/R3K3 b Q -");
    CMoveClocks clocks;
    clocks.halfMoves = 7;
    clocks.moveNumber = 40;
    Play(board, clocks, "h2h1r");  // a black castle on a white corner gives no right
    EXPECT_EQ("4k3/8/8/8/8/8/p7/R3K2r w Q - 0 41", BuildFen(board, clocks));
    Play(board, clocks, "e1d2 a2b1b");
    EXPECT_EQ("4k3/8/8/8/8/8/3K4/Rb5r w - - 0 42", BuildFen(board, clocks));
}

TEST(BuildFen, CastlingRightsNeedTheRightPiecesOnTheirSquares)
{
    const struct {
        const char* position;  // FromFen: the flags follow the rights given
        const char* rights;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "KQkq"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", "Kq"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - -", "-"},
    };
    for (const auto& c : cases) {
        CBoard board = FromFen(c.position);
        const std::string fen = BuildFen(board, CMoveClocks());
        EXPECT_EQ(std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + c.rights + " - 0 1", fen);
    }
    // An unmoved castle of the other colour on a corner gives no right.
    CBoard board = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    delete board.squares[7][0];
    board.squares[7][0] = new CCastle(&board, 7, 0, COLOUR_BLACK, false);
    EXPECT_EQ("r3k2r/8/8/8/8/8/8/R3K2r w Qkq - 0 1", BuildFen(board, CMoveClocks()));
}

TEST(MoveClocks, CountHalfMovesAndMoveNumbers)
{
    CBoard board;
    CMoveClocks clocks;
    Play(board, clocks, "g1f3 g8f6 f3g1");
    EXPECT_EQ(3, clocks.halfMoves);
    EXPECT_EQ(2, clocks.moveNumber);
    Play(board, clocks, "f6e4 g1f3 e4d2");  // a capture resets the count
    EXPECT_EQ(0, clocks.halfMoves);
    EXPECT_EQ(4, clocks.moveNumber);
    Play(board, clocks, "b1c3 h7h6");  // and a pawn move
    EXPECT_EQ(0, clocks.halfMoves);
    EXPECT_EQ(5, clocks.moveNumber);
    // A move naming no square changes nothing on the board, but the turn
    // passes all the same: it counts like a quiet move.
    clocks.Count(board, CMove(0x88, 0x12));
    EXPECT_EQ(1, clocks.halfMoves);
    EXPECT_EQ(5, clocks.moveNumber);
}

}  // namespace

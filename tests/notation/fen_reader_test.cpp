/*
 * Checks ReadFen in three ways. Accepted texts must be rebuilt unchanged by BuildFen and give the
 * right legal moves; refused texts must name their fault and leave the caller's position alone;
 * positions met in random games must come through writing and reading with the same text and
 * moves. The first two run from tables, one test for each row, and the last makes its own input. A
 * few single tests cover the counters, blanks between fields and the option that accepts a check
 * on the waiting side.
 */
#include "notation/fen_reader.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/random_games.h"

namespace {

// Moves are matched as whole texts: castling is the king's own step, as e1g1, and an en passant
// capture names the square landed on, as e5d6.
bool Has(const std::vector<std::string>& moves, const std::string& move)
{
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// The text must be spelt just as BuildFen writes it, since the test compares the two exactly. The
// lists need not be complete: a move in neither of them is not checked.
struct CReadCase {
    const char* name;
    const char* fen;
    std::vector<std::string> legal;    // moves the side to move must have
    std::vector<std::string> illegal;  // moves it must not have
};

// Positions whose castling rights and en passant squares decide moves.
const CReadCase READ_CASES[] = {
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"e2e4", "g1f3"}, {}},
    {"every castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1", "e1c1"}, {}},
    {"white short only", "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", {"e1g1"}, {"e1c1"}},
    {"white long only", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", {"e1c1"}, {"e1g1"}},
    {"no right for white", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", {"e1f1"}, {"e1g1", "e1c1"}},
    {"black short only", "r3k2r/8/8/8/8/8/8/R3K2R b k - 0 1", {"e8g8"}, {"e8c8"}},
    {"black long only", "r3k2r/8/8/8/8/8/8/R3K2R b KQq - 0 1", {"e8c8"}, {"e8g8"}},
    {"no castling at all", "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1", {"e8d8"}, {"e8g8", "e8c8"}},
    {"white takes en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", {"e5d6"}, {}},
    {"no en passant square", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2", {"e5e6"}, {"e5d6"}},
    {"black takes en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", {"d4e3"}, {}},
    {"a square nobody can take on", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", {"e8d7"}, {}},
    {"the side to move in check", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", {"e1d1", "e1e2"}, {"e1e1"}},
};

// Gives each row a test of its own, so one failing position does not hide the others.
class FenReadTest : public testing::TestWithParam<CReadCase> {};

TEST_P(FenReadTest, GivesTheMovesOfThePosition)
{
    const CReadCase& c = GetParam();
    CFenPosition position;
    std::string error;
    ASSERT_TRUE(ReadFen(c.fen, position, error)) << error;
    // Rebuilding the text shows that no field was dropped, even one that changes no move, such as
    // an e3 square that no black pawn can take on.
    EXPECT_EQ(c.fen, BuildFen(position.board, position.clocks));
    const std::vector<std::string> moves = LegalMoveTexts(position.board);
    for (const std::string& move : c.legal)
        EXPECT_TRUE(Has(moves, move)) << move;
    for (const std::string& move : c.illegal)
        EXPECT_FALSE(Has(moves, move)) << move;
}

INSTANTIATE_TEST_SUITE_P(Positions, FenReadTest, testing::ValuesIn(READ_CASES),
                         [](const testing::TestParamInfo<CReadCase>& test) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs them to be unique, so "white short only" becomes
                             // white_short_only. A row named with other punctuation, or named
                             // twice, would not be accepted.
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(FenRead, ReadsTheCountersAndTheSide)
{
    // The counters differ from each other and from the 0 and 1 of a new game, so a swapped or
    // unread one shows.
    CFenPosition position;
    std::string error;
    ASSERT_TRUE(ReadFen("4k3/8/8/8/8/8/8/4K3 b - - 37 112", position, error)) << error;
    EXPECT_EQ(COLOUR_BLACK, position.board.turn);
    EXPECT_EQ(37, position.clocks.halfMoves);
    EXPECT_EQ(112, position.clocks.moveNumber);
}

TEST(FenRead, TakesAnyBlanksBetweenFields)
{
    // Blanks at either end, runs of them and a tab still leave six fields. Only acceptance is
    // checked, because BuildFen would write the text with single blanks.
    CFenPosition position;
    std::string error;
    EXPECT_TRUE(ReadFen("  4k3/8/8/8/8/8/8/4K3 \t w  -  - 0 1 ", position, error)) << error;
}

// The error is searched for this part, so a row can give just the words that matter and stop
// before a limit or a longer explanation.
struct CRefusedCase {
    const char* fen;
    const char* error;  // a part of the error
};

// Many rows lie just past a limit: a pawn on a3 with eight on rank 2 makes 9, and seventeen
// knights with the king make 18 pieces. For e3 with black to move, a white pawn must stand on e4
// with e2 and e3 empty; the rows break this with no pawn, a knight on e3, a knight on e2 and a
// black pawn on e4.
const CRefusedCase REFUSED[] = {
    {"", "6 fields"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0", "not 5"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "not more"},
    {"4k3/8/8/8/8/8/4K3 w - - 0 1", "7 ranks, not 8"},
    {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "more than 8 ranks"},
    {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "more than 8 ranks"},
    {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "rank 1 has more than 8 squares"},
    {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "rank 1 has 7 squares"},
    {"4k3/8/8/8/7/8/8/4K3 w - - 0 1", "rank 4 has 7 squares"},
    {"4k3/8/8/8/9/8/8/4K3 w - - 0 1", "\"9\" is not a piece letter"},
    {"4k3/8/8/8/08/8/8/4K3 w - - 0 1", "\"0\" is not a piece letter"},
    {"4k3/8/8/8/3x4/8/8/4K3 w - - 0 1", "\"x\" is not a piece letter"},
    {"4k3/8/8/8/8/8/8/8 w - - 0 1", "white has no king"},
    {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "white has more than one king"},
    {"4k2k/8/8/8/8/8/8/4K3 w - - 0 1", "black has more than one king"},
    {"3Pk3/8/8/8/8/8/8/4K3 w - - 0 1", "a white pawn stands on d8"},
    {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "a black pawn stands on a1"},
    {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "white has 9 pawns"},
    {"4k3/8/8/8/N7/NNNNNNNN/NNNNNNNN/4K3 w - - 0 1", "white has 18 pieces"},
    {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", "the side to move is \"W\", not w or b"},
    {"4k3/8/8/8/8/8/8/4K3 - - - 0 1", "the side to move is \"-\""},
    {"r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1", "not - or some of KQkq in that order"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", "not - or some of KQkq in that order"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", "not - or some of KQkq"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w K- - 0 1", "not - or some of KQkq"},
    {"r3k2r/8/8/8/8/8/8/R3K1R1 w K - 0 1",
     "castling right K needs the white king on e1 and a "
     "white castle on h1"},
    {"r3k2r/8/8/8/8/8/8/R2K3R w Q - 0 1", "castling right Q needs the white king on e1"},
    {"1r2k2r/8/8/8/8/8/8/R3K2R w q - 0 1",
     "castling right q needs the black king on e8 and a "
     "black castle on a8"},
    {"r3k2R/8/8/8/8/8/8/R3K3 w k - 0 1", "castling right k needs"},
    {"4k3/8/8/8/4P3/8/8/4K3 b - e4 0 1", "en passant square e4 is not on rank 3"},
    {"4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1", "en passant square e3 is not on rank 6"},
    {"4k3/8/8/8/8/8/8/4K3 b - e3 0 1",
     "cannot be: no white pawn can just have stepped from e2 "
     "to e4"},
    {"4k3/8/8/8/4P3/4N3/8/4K3 b - e3 0 1", "en passant square e3 cannot be"},
    {"4k3/8/8/8/4P3/8/4N3/4K3 b - e3 0 1", "en passant square e3 cannot be"},
    {"4k3/8/8/8/4p3/8/8/4K3 b - e3 0 1", "en passant square e3 cannot be"},
    {"4k3/8/8/8/8/8/8/4K3 w - z9 0 1", "the en passant square \"z9\" is not a square"},
    {"4k3/8/8/8/8/8/8/4K3 w - e 0 1", "the en passant square \"e\" is not a square"},
    {"4k3/8/8/8/8/8/8/4K3 w - e33 0 1", "the en passant square \"e33\" is not a square"},
    {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "the half-move count \"-1\" is not a number from 0 to"},
    {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "the half-move count \"x\""},
    {"4k3/8/8/8/8/8/8/4K3 w - - 1000001 1", "the half-move count \"1000001\""},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "the move number \"0\" is not a number from 1 to"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 +1", "the move number \"+1\""},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999999999999", "the move number"},
    {"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "black is in check with white to move"},
    {"4k3/8/8/8/8/8/8/4K2q b - - 0 1", "white is in check with black to move"},
    {"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "white is in check with black to move"},
    {"4k3/8/8/8/8/8/8/4K2\x01 w - - 0 1", "\"\\x01\" is not a piece letter"},
};

class FenRefusedTest : public testing::TestWithParam<CRefusedCase> {};

TEST_P(FenRefusedTest, SaysWhy)
{
    const CRefusedCase& c = GetParam();
    CFenPosition position;
    // A mark to find again: no refused text has 7 as its move number, so a reader that stored its
    // counters before failing would overwrite it.
    position.clocks.moveNumber = 7;
    std::string error;
    EXPECT_FALSE(ReadFen(c.fen, position, error));
    EXPECT_NE(std::string::npos, error.find(c.error)) << "error: " << error;
    EXPECT_EQ(7, position.clocks.moveNumber) << "the position is left as it was";
    // A new CBoard holds the initial position, which is also what position started with. Both
    // sides use the same clocks, so a difference can come only from the board.
    EXPECT_EQ(BuildFen(CBoard(), position.clocks), BuildFen(position.board, position.clocks));
}

// The rows have no names, so GoogleTest numbers these tests by their place in the table, from 0.
INSTANTIATE_TEST_SUITE_P(NotPositions, FenRefusedTest, testing::ValuesIn(REFUSED));

// After a move forced against the rules the side that made it may stand
// in check: a record goes on from there, so its reader may accept it.
TEST(FenRead, AcceptsTheSideNotToMoveInCheckWhenTold)
{
    // The rook on e2 attacks the king on e8 along the open file while white is to move, so black,
    // the waiting side, stands in check.
    const char fen[] = "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1";
    CFenPosition position;
    std::string error;
    EXPECT_FALSE(ReadFen(fen, position, error));
    ASSERT_TRUE(ReadFen(fen, position, error, EWaitingSideInCheck::kAccepted)) << error;
    EXPECT_EQ(fen, BuildFen(position.board, position.clocks));
    // The option lifts only the rule about check: a move number of 0 is still refused.
    EXPECT_FALSE(
        ReadFen("4k3/8/8/8/8/8/8/4K3 w - - 0 0", position, error, EWaitingSideInCheck::kAccepted));
}

// Every position of random legal games, written by BuildFen and read back,
// is written the same again and has the same legal moves.
TEST(FenRead, ReadsBackEveryPositionOfRandomGames)
{
    // The fixed seed gives the generator the same sequence on each run, so a failure can be met
    // again.
    std::mt19937 random(20260101);
    // Counted to show that the games reached enough: more than 5000 positions from 60 games means
    // over 83 a game on average.
    int positions = 0, partialRights = 0, passants = 0;
    for (int g = 0; g < 60; ++g) {
        for (const CGamePly& ply : RandomGame(random, 160)) {
            const std::string fen = BuildFen(ply.before, ply.clocks);
            CFenPosition read;
            std::string error;
            ASSERT_TRUE(ReadFen(fen, read, error)) << fen << ": " << error;
            ASSERT_EQ(fen, BuildFen(read.board, read.clocks));
            // Equal texts prove only what BuildFen writes; equal moves also test the state of the
            // board that decides play. The lists are compared whole, so their order counts too.
            ASSERT_EQ(LegalMoveTexts(ply.before), LegalMoveTexts(read.board)) << fen;
            std::istringstream fields(fen);
            std::string pieces, side, rights, passant;
            // Only the first four fields are needed; the two counters stay unread.
            fields >> pieces >> side >> rights >> passant;
            ++positions;
            // The condition adds 1 or 0: "Kq" counts as partial, while "KQkq" and "-" do not.
            partialRights += rights != "KQkq" && rights != "-";
            passants += passant != "-";
        }
    }
    // The games must reach the flags the round trip is about.
    EXPECT_GT(positions, 5000);
    EXPECT_GT(partialRights, 0);
    EXPECT_GT(passants, 0);
}

}  // namespace

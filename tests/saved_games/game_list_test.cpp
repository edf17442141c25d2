/*
 * Writes small PGN files into a temporary folder, reads it with ListSavedGames and compares the
 * games and problems that come back. WriteGame sets each file's modification time by hand, and the
 * expected order rests on those times. MovesText, which turns a count of half-moves into words, is
 * checked on its own without files.
 */
#include "saved_games/game_list.h"

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "notation/pgn_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes text to path, last written at modified.
void WriteGame(const std::string& path, const std::string& text, std::time_t modified)
{
    // The temporary stream is closed at the end of this statement, so no later flush can overwrite
    // the time set below.
    std::ofstream(path) << text;
    const utimbuf times = {modified, modified};
    ASSERT_EQ(0, utime(path.c_str(), &times)) << path;
}

const char* const FINISHED =
    "[Event \"Casual game\"]\n[Date \"2026.12.30\"]\n[White \"Ann\"]\n[Black \"Stockfish 15.1 "
    "(Beginner)\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# {Checkmate: black wins.} 0-1\n";
const char* const UNFINISHED =
    "[Date \"2026.12.31\"]\n[Time \"21:07:44\"]\n[White \"Bob\"]\n[Black \"Cy\"]\n[Result "
    "\"*\"]\n\n1. e4 e5 2. Nf3 *\n";
// Another program's file: two games, comments, a variation, NAGs; no date.
const char* const TWO_GAMES =
    "[White \"First\"]\n[Black \"Game\"]\n[Result \"1/2-1/2\"]\n\n1. d4 {a comment} d5 $1 (1... "
    "Nf6 2. c4) 1/2-1/2\n\n[White \"Second\"]\n[Black \"Game\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n";

TEST(SavedGames, NewestFirstWithDatePlayersResultAndMoves)
{
    CTempDir dir;
    WriteGame(dir.File("a finished game.pgn"), FINISHED, 1000);
    WriteGame(dir.File("unfinished.PGN"), UNFINISHED, 3000);
    WriteGame(dir.File("two games.pgn"), TWO_GAMES, 2000);
    WriteGame(dir.File("notes.txt"), FINISHED, 4000);          // not a PGN file: not listed
    ASSERT_EQ(0, mkdir(dir.File("older.pgn").c_str(), 0700));  // a folder: not listed

    const CSavedGameList list = ListSavedGames(dir.path);
    EXPECT_TRUE(list.problems.empty()) << list.problems[0];
    // Stops here on a wrong count, because the loop below indexes the four expected rows by the
    // length of the list.
    ASSERT_EQ(4u, list.games.size());
    // Files come newest first (3000, 2000, 1000), and within one file the later game comes first,
    // so game 2 stands before game 1. The variation in game 1 adds nothing to its count: d4 and d5
    // make 2 plies.
    const struct {
        const char* file;
        int number;
        const char* date;
        const char* white;
        const char* black;
        const char* result;
        int plies;
        bool finished;
    } expected[] = {
        {"unfinished.PGN", 1, "2026-12-31 21:07", "Bob", "Cy", "*", 3, false},
        {"two games.pgn", 2, "?", "Second", "Game", "1-0", 1, true},
        {"two games.pgn", 1, "?", "First", "Game", "1/2-1/2", 2, true},
        {"a finished game.pgn", 1, "2026-12-30", "Ann", "Stockfish 15.1 (Beginner)", "0-1", 4,
         true},
    };
    for (size_t i = 0; i < list.games.size(); ++i) {
        const CSavedGame& game = list.games[i];
        SCOPED_TRACE(game.path);
        EXPECT_EQ(dir.File(expected[i].file), game.path);
        EXPECT_EQ(expected[i].number, game.number);
        EXPECT_EQ(expected[i].date, game.date);
        EXPECT_EQ(expected[i].white, game.white);
        EXPECT_EQ(expected[i].black, game.black);
        EXPECT_EQ(expected[i].result, game.result);
        EXPECT_EQ(expected[i].plies, game.plies);
        EXPECT_EQ(expected[i].finished, game.Finished());
    }
}

// A file that is not PGN, or breaks off, lists the games before the fault
// and says where it is; one over the reader's bound lists none. No folder
// yet is no problem.
TEST(SavedGames, FaultsAreSaidAndTheRestListed)
{
    CTempDir dir;
    WriteGame(dir.File("broken.pgn"),
              std::string(FINISHED) + "\n[White \"X\"]\n[Black \"Y\"]\n\n1. e4 {never closed\n",
              2000);
    // One byte over the bound. By name this file would come before broken.pgn; its older time,
    // 1000 against 2000, goes with its problem being second.
    WriteGame(dir.File("big.pgn"), std::string(MAX_PGN_BYTES + 1, ' '), 1000);
    const CSavedGameList list = ListSavedGames(dir.path);
    ASSERT_EQ(1u, list.games.size());
    EXPECT_EQ("Ann", list.games[0].white);
    ASSERT_EQ(2u, list.problems.size());
    // Position 0 means the message starts with the path. The players can be named because their
    // tags stand before the comment that never closes.
    EXPECT_EQ(0u, list.problems[0].find(dir.File("broken.pgn") + ": Game 2 (X - Y)"))
        << list.problems[0];
    EXPECT_EQ(0u, list.problems[1].find(dir.File("big.pgn") + ": ")) << list.problems[1];

    const CSavedGameList none = ListSavedGames(dir.File("no such folder"));
    EXPECT_TRUE(none.games.empty());
    EXPECT_TRUE(none.problems.empty());
}

// A move begun by white counts as a whole one, so half-moves are halved rounding up: 3 plies give
// 2 moves, 1 and 2 both give 1.
TEST(SavedGames, MovesAreEachSidesOnce)
{
    const struct {
        int plies;
        const char* text;
    } cases[] = {{0, "no moves"}, {1, "1 move"}, {2, "1 move"}, {3, "2 moves"}, {200, "100 moves"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, MovesText(c.plies)) << c.plies;
}

}  // namespace
